/*
 * Builds a list of runs by appending and flattens it to plain text; no text run is empty or
 * follows another, so isEmpty() stays true after appending empty text.
 */
#include "ExtensionsAndHelpers/AttributedString.h"

namespace hv {

void AttributedString::append(const QString &text) {
    if (text.isEmpty()) {
        return;
    }
    // Adjacent texts make one run, as they would in one attributed text.
    if (!m_runs.isEmpty()) {
        if (auto *last = std::get_if<QString>(&m_runs.last())) {
            last->append(text);
            return;
        }
    }
    m_runs.append(text);
}

void AttributedString::append(const Attachment &attachment) {
    m_runs.append(attachment);
}

QString AttributedString::string() const {
    QString text;
    for (const Run &run : m_runs) {
        if (const auto *part = std::get_if<QString>(&run)) {
            text += *part;
        } else {
            // One character per attachment: "a", an image and "b" give three characters.
            text += QChar::ObjectReplacementCharacter;
        }
    }
    return text;
}

} // namespace hv
