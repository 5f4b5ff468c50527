#include "SapiMarkup.h"

namespace zent {

namespace {

// Reads an entity at text[i] ('&'); on success appends its character and
// returns the index after ';', else returns i (the '&' is then literal).
qsizetype readEntity(const QString& text, qsizetype i, QString& out)
{
    const qsizetype semi = text.indexOf(QLatin1Char(';'), i + 1);
    if (semi < 0 || semi - i > 10)
        return i;
    const QString name = text.mid(i + 1, semi - i - 1);
    static const struct { const char* name; char16_t ch; } named[] = {
        {"lt", u'<'}, {"gt", u'>'}, {"amp", u'&'}, {"quot", u'"'}, {"apos", u'\''}};
    for (const auto& n : named) {
        if (name == QLatin1String(n.name)) {
            out += QChar(n.ch);
            return semi + 1;
        }
    }
    if (name.startsWith(QLatin1Char('#')) && name.size() > 1) {
        bool ok = false;
        const bool hex = name.size() > 2 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'));
        const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
        // Control characters and non-characters are not worth speaking; keep the text literal.
        if (ok && code >= 0x20 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            const char32_t c = code;
            out += QString::fromUcs4(&c, 1);
            return semi + 1;
        }
    }
    return i;
}

bool isTagStart(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || c == QLatin1Char('!') || c == QLatin1Char('?');
}

void push(std::vector<SpeechSegment>& segs, const QString& text, bool spell)
{
    if (text.isEmpty())
        return;
    if (!segs.empty() && segs.back().spell == spell)
        segs.back().text += text;
    else
        segs.push_back({text, spell});
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber();
}

QString spelledCharacters(const QString& run)
{
    QString chars;
    for (QChar c : run)
        if (!c.isSpace())
            chars += c;
    return chars;
}

QString xmlEscape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

// Joins runs, putting a blank between a spelled run and a neighbouring word
// so that "is<SPELL>SWR</SPELL>" is not read as one word.
template <class Spell, class Plain>
QString joinRuns(const std::vector<SpeechSegment>& segs, Spell spellRun, Plain plainRun)
{
    QString out;
    QChar lastVisible; // last character of the spoken text so far
    bool afterSpelled = false;
    for (const SpeechSegment& s : segs) {
        if (!s.spell) {
            if (afterSpelled && isWordChar(s.text.front()))
                out += QLatin1Char(' ');
            out += plainRun(s.text);
            lastVisible = s.text.back();
            afterSpelled = false;
            continue;
        }
        const QString chars = spelledCharacters(s.text);
        if (chars.isEmpty())
            continue;
        if (!out.isEmpty() && isWordChar(lastVisible))
            out += QLatin1Char(' ');
        out += spellRun(chars);
        lastVisible = chars.back();
        afterSpelled = true;
    }
    return out;
}

} // namespace

std::vector<SpeechSegment> parseSapiMarkup(const QString& text)
{
    std::vector<SpeechSegment> segs;
    QString run;
    bool spell = false;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('<') && i + 1 < text.size()) {
            const bool closing = text[i + 1] == QLatin1Char('/');
            const qsizetype nameAt = i + 1 + (closing ? 1 : 0);
            const qsizetype end = text.indexOf(QLatin1Char('>'), i + 1);
            const qsizetype nextOpen = text.indexOf(QLatin1Char('<'), i + 1);
            if (end > 0 && nameAt < end && isTagStart(text[nameAt]) && (nextOpen < 0 || nextOpen > end)) {
                QString name;
                for (qsizetype k = nameAt; k < end && text[k].isLetter(); ++k)
                    name += text[k];
                const bool selfClosing = text[end - 1] == QLatin1Char('/');
                if (name.compare(QLatin1String("SPELL"), Qt::CaseInsensitive) == 0 && !selfClosing) {
                    push(segs, run, spell);
                    run.clear();
                    spell = !closing;
                }
                i = end + 1;
                continue;
            }
        } else if (c == QLatin1Char('&')) {
            const qsizetype after = readEntity(text, i, run);
            if (after != i) {
                i = after;
                continue;
            }
        }
        run += c;
        ++i;
    }
    push(segs, run, spell);
    return segs;
}

QString sapiToPlainText(const QString& text)
{
    return joinRuns(
        parseSapiMarkup(text),
        [](const QString& chars) {
            QString out;
            for (QChar c : chars) {
                if (!out.isEmpty())
                    out += QLatin1Char(' ');
                out += c;
            }
            return out;
        },
        [](const QString& plain) { return plain; });
}

QString sapiToSsml(const QString& text)
{
    return QLatin1String("<speak>")
        + joinRuns(
               parseSapiMarkup(text),
               [](const QString& chars) {
                   return QLatin1String("<say-as interpret-as=\"characters\">") + xmlEscape(chars)
                       + QLatin1String("</say-as>");
               },
               xmlEscape)
        + QLatin1String("</speak>");
}

QString escapeOutside(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

QStringList sapiSentences(const QString& text)
{
    QStringList sentences;
    QString current;
    bool hasWords = false;
    auto close = [&] {
        if (hasWords)
            sentences << current;
        current.clear();
        hasWords = false;
    };
    for (const SpeechSegment& seg : parseSapiMarkup(text)) {
        if (seg.spell) {
            current += QStringLiteral("<SPELL>") + escapeOutside(seg.text) + QStringLiteral("</SPELL>");
            hasWords = hasWords || !seg.text.trimmed().isEmpty();
            continue;
        }
        const QString& t = seg.text;
        for (qsizetype i = 0; i < t.size(); ++i) {
            current += escapeOutside(QString(t[i]));
            hasWords = hasWords || !t[i].isSpace();
            const bool end = t[i] == QLatin1Char('.') || t[i] == QLatin1Char('!') || t[i] == QLatin1Char('?');
            const bool emptyLine = t[i] == QLatin1Char('\n') && i + 1 < t.size() && t[i + 1] == QLatin1Char('\n');
            if ((end && i + 1 < t.size() && t[i + 1].isSpace()) || emptyLine) {
                // The blanks that follow stay with the sentence they end.
                while (i + 1 < t.size() && t[i + 1].isSpace())
                    current += t[++i];
                close();
            }
        }
    }
    close();
    return sentences;
}

} // namespace zent
