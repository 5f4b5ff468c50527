// The translation service's request and reply, apart from the window and the
// network: the language table, the request address and the Atom reply.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace zent::translate {

struct Language {
    const char* name;   // as the language boxes show it
    const char* code;   // as the service names it
};
// The 41 languages in the order of the boxes; English is index 8.
const std::vector<Language>& languages();
inline constexpr int kEnglish = 8;

// The request address: `endpoint` with the query keys in the order Text, To,
// From, $top=100; each value a quoted literal ('' inside for ') encoded as a
// query value, so no character of the text can change the query. Nothing
// when the endpoint is not an https address with a host (`error` says why).
std::optional<QUrl> requestUrl(const QString& endpoint, const QString& text, const QString& fromCode,
                               const QString& toCode, QString* error = nullptr);

// The value of the Authorization header: the key as both user and password.
QByteArray basicAuthorization(const QString& key);

// The text of the last entry's content/properties/Text of an Atom reply;
// nothing for malformed XML or a reply without one (`error` says which).
std::optional<QString> parseReply(const QByteArray& xml, QString* error = nullptr);

}  // namespace zent::translate
