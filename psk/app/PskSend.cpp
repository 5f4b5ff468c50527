/*
 * Composes the text of an over from macros and calls, and turns a mode selection into the modem's
 * code. Calls pass through plainCall() first, so the "~" that ends an over can come from the
 * template or the operator's macro but not from a call.
 */
#include "PskSend.h"

namespace zent::pskSend {

namespace {

const QChar kCR(13);

QString callWord(const QString& call) { return plainCall(call).toUpper() + QLatin1Char(' '); }

}  // namespace

QString expandMacro(const QString& text, const QString& ownCall) {
    const QString mine = plainCall(ownCall);
    QString out;
    out.reserve(text.size() + 4 * mine.size());
    for (QChar c : text) {
        // The output string is separate from the text being walked, so an inserted call is not
        // expanded again: "DE %" with the call "A@" gives "DE A@".
        if (c == QLatin1Char('%')) out += mine;
        else if (c == QLatin1Char('@')) out += QChar(10);
        else out += c;
    }
    return out;
}

QString plainCall(const QString& call) {
    QString out = call;
    out.removeIf([](QChar c) { return c == QLatin1Char('~') || c.category() == QChar::Other_Control; });
    return out;
}

QString callStationText(const QString& theirCall, const QString& ownCall) {
    const QString call = callWord(theirCall), mine = callWord(ownCall);
    return kCR + call + call + QStringLiteral("de ") + mine + mine + mine + QStringLiteral("  PSE K") + kCR +
           QLatin1Char('~');
}

QString btuText(const QString& theirCall, const QString& ownCall) {
    return kCR + QStringLiteral("BTU  ") + callWord(theirCall) + QStringLiteral("de ") + callWord(ownCall) +
           QLatin1Char('~');
}

QString callText(const QString& theirCall, const QString& ownCall) {
    return kCR + callWord(theirCall) + QStringLiteral(" de ") + callWord(ownCall);
}

int modeCode(int itemIndex) {
    // The codes have a gap: item 5 is 8, not 5, so an item index must not be used as a code.
    static const int codes[] = {0, 1, 2, 3, 4, 8};
    return itemIndex >= 0 && itemIndex < 6 ? codes[itemIndex] : 0;
}

}  // namespace zent::pskSend
