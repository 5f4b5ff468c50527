/*
 * Prepares requests to an online translation service and reads its XML answer; sending is left to
 * the caller. requestUrl builds the address with the text and language codes, basicAuthorization
 * the header value that goes with it, and parseReply takes the translation out of the reply.
 * Failures come back as nullopt with a message in the optional error argument.
 */
#include "TranslateService.h"

#include <QXmlStreamReader>

namespace zent::translate {

const std::vector<Language>& languages() {
    // Built on the first call and kept until the program ends, so references to the list stay
    // valid.
    static const std::vector<Language> list{
        {"Arabic", "ar"}, {"Bulgarian", "bg"}, {"Catalan", "ca"}, {"Chinese (S)", "zh-CHS"},
        {"Chinese (Tl)", "zh-CHT"}, {"Czech", "cs"}, {"Danish", "da"}, {"Dutch", "nl"},
        {"English", "en"}, {"Estonian", "et"}, {"Persian (Farsi)", "fa"}, {"Finnish", "fi"},
        {"French", "fr"}, {"German", "de"}, {"Greek", "el"}, {"Haitian Creole", "ht"},
        {"Hebrew", "he"}, {"Hindi", "hi"}, {"Hungarian", "hu"}, {"Indonesian", "id"},
        {"Italian", "it"}, {"Japanese", "ja"}, {"Korean", "ko"}, {"Latvian", "lv"},
        {"Lithuanian", "lt"}, {"Malay", "ms"}, {"Hmong Daw", "mw"}, {"Norwegian", "no"},
        {"Polish", "pl"}, {"Portuguese", "pt"}, {"Romanian", "ro"}, {"Russian", "ru"},
        {"Slovak", "sk"}, {"Slovenian", "sl"}, {"Spanish", "es"}, {"Swedish", "sv"},
        {"Thai", "th"}, {"Turkish", "tr"}, {"Ukrainian", "uk"}, {"Urdu", "ur"},
        {"Vietnamese", "vi"},
    };
    return list;
}

namespace {

// Makes a quoted literal in which an inner quote is doubled, then encodes it: It's becomes 'It''s'
// and then %27It%27%27s%27. Doubling must come before the outer quotes are added, or those would
// be doubled too.
QByteArray quotedValue(const QString& v) {
    QString quoted = v;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    // Nothing is left unencoded but the unreserved characters.
    return QUrl::toPercentEncoding(QLatin1Char('\'') + quoted + QLatin1Char('\''));
}

}  // namespace

std::optional<QUrl> requestUrl(const QString& endpoint, const QString& text, const QString& fromCode,
                               const QString& toCode, QString* error) {
    const QUrl base(endpoint.trimmed(), QUrl::StrictMode);
    // A query or fragment in the address is refused because '?' and the parameters are appended to
    // its end. https matters because Basic authorization only encodes the key and does not encrypt
    // it.
    if (!base.isValid() || base.scheme() != QLatin1String("https") || base.host().isEmpty() || base.hasQuery() ||
        base.hasFragment() || !base.userInfo().isEmpty()) {
        if (error) *error = QStringLiteral("The translation service address must be an https address.");
        return std::nullopt;
    }
    const QByteArray query = "Text=" + quotedValue(text) + "&To=" + quotedValue(toCode) + "&From=" +
                             quotedValue(fromCode) + "&$top=100";
    // The values are already percent-encoded, so the address is assembled from bytes; encoding it
    // again would turn %27 into %2527.
    return QUrl::fromEncoded(base.toEncoded() + '?' + query, QUrl::StrictMode);
}

QByteArray basicAuthorization(const QString& key) {
    // The key serves as both user name and password: key abc is sent as the Base64 form of
    // abc:abc.
    return "Basic " + (key.toUtf8() + ':' + key.toUtf8()).toBase64();
}

std::optional<QString> parseReply(const QByteArray& xml, QString* error) {
    QXmlStreamReader r(xml);
    // Where the reader is: entry > content > properties > Text, by local names
    // (the prefixes a service chooses do not matter).
    QStringList path;
    std::optional<QString> last;
    std::optional<QString> inEntry;
    bool sawFeed = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            path << r.name().toString();
            if (path.size() == 1) sawFeed = r.name() == QLatin1String("feed");
            // Forgets the text of the entry before, so an entry without a Text element cannot pass
            // on an old one.
            if (r.name() == QLatin1String("entry")) inEntry.reset();
            const qsizetype n = path.size();
            if (n >= 4 && path[n - 1] == QLatin1String("Text") && path[n - 2] == QLatin1String("properties") &&
                path[n - 3] == QLatin1String("content") && path[n - 4] == QLatin1String("entry")) {
                inEntry = r.readElementText(QXmlStreamReader::IncludeChildElements);
                // readElementText has already consumed the closing tag, so the end branch below
                // will not see it and the path must be shortened here.
                path.removeLast();
            }
        } else if (r.isEndElement()) {
            // A later entry replaces an earlier one, so the last entry with a Text wins. An empty
            // Text still counts as a translation.
            if (r.name() == QLatin1String("entry") && inEntry) last = inEntry;
            if (!path.isEmpty()) path.removeLast();
        }
    }
    // Checked first, so a reply cut off midway fails even if a complete entry was read before the
    // break.
    if (r.hasError()) {
        if (error) *error = QStringLiteral("Error in Xml Data %1").arg(r.errorString());
        return std::nullopt;
    }
    if (!sawFeed || !last) {
        if (error) *error = QStringLiteral("The reply holds no translation.");
        return std::nullopt;
    }
    return last;
}

}  // namespace zent::translate
