#pragma once
// The markup our spoken texts may carry, and how each voice gets it.
//
// Texts are written with the markup of the classic desktop voice: tags in
// angle brackets, of which only <SPELL>...</SPELL> means something to us
// (speak the characters one by one, "<SPELL> SWR </SPELL>"); every other tag
// is dropped. The five XML entities (&lt; &gt; &amp; &quot; &apos;) and
// numeric character references stand for their characters. A "<" or "&" that
// does not begin a tag or an entity is an ordinary character.
//
// Text from outside (radio memory names, spots, callbook answers) must pass
// through escapeOutside() before it is joined with markup, so that a "<SPELL>"
// or "<" inside such text is spoken as written and never becomes a tag.
#include <QString>
#include <QStringList>
#include <vector>

namespace zent {

struct SpeechSegment {
    QString text;
    bool spell = false; // speak character by character
    bool operator==(const SpeechSegment&) const = default;
};

// The one parser of the markup: plain text split into spoken and spelled runs,
// tags removed, entities replaced. Adjacent runs of the same kind are merged.
std::vector<SpeechSegment> parseSapiMarkup(const QString& text);

// For voices without a spelling mode: spelled runs become their characters
// separated by blanks ("W1AW" -> "W 1 A W"); blanks inside a spelled run are
// dropped. The result carries no markup.
QString sapiToPlainText(const QString& text);

// For voices that read SSML: a <speak> document in which spelled runs are
// <say-as interpret-as="characters"> and every other character is escaped.
QString sapiToSsml(const QString& text);

// The text cut into sentences, each still in this markup: after ".", "!" or
// "?" followed by blanks, and at empty lines. Spelled runs are never cut.
// Pieces holding nothing but blanks are left out.
QStringList sapiSentences(const QString& text);

// Escapes &, < and > so that the text passes through parseSapiMarkup unchanged.
QString escapeOutside(const QString& text);

} // namespace zent
