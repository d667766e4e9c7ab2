/*
 * An edit is judged on the whole proposed text: validate passes it to the subclass's
 * isPartialStringValid and answers Acceptable or Invalid, never Intermediate.
 */
#include "Scenes/_Components/CharacterSetFormatter.h"

#include <QStringView>

#include <algorithm>

namespace hv {

QValidator::State InputFormatter::validate(QString &input, int &) const {
    return isPartialStringValid(input) ? Acceptable : Invalid;
}

std::optional<QString> InputFormatter::string(const QVariant &value) {
    if (value.metaType() == QMetaType::fromType<QString>()) {
        return value.toString();
    }
    return std::nullopt;
}

CharacterSetFormatter::CharacterSet CharacterSetFormatter::alphanumerics() {
    return [](char32_t c) { return QChar::isLetterOrNumber(c) || QChar::isMark(c); };
}

CharacterSetFormatter::CharacterSetFormatter(CharacterSet characterSet, qsizetype maxLength, QObject *parent)
    : InputFormatter(parent), m_characterSet(std::move(characterSet)), m_maxLength(maxLength) {}

bool CharacterSetFormatter::isPartialStringValid(const QString &proposed) const {
    if (proposed.isEmpty()) {
        return true;
    }
    // With a maximum of 1, "A" and "123456" pass this test, while "12" and "1234567" are refused.
    if (proposed.size() != pastedCodeLength && proposed.size() > m_maxLength) {
        return false;
    }
    // Whole code points are tested, so a surrogate pair reaches the set as one character although
    // the length above counted it as two.
    const QList<uint> scalars = proposed.toUcs4();
    return std::all_of(scalars.cbegin(), scalars.cend(), [this](uint c) { return m_characterSet(char32_t(c)); });
}

} // namespace hv
