#pragma once

#include "Scenes/_Components/CharacterSetFormatter.h"

namespace hv {

// Accepts a whole number in the signed 64-bit range ("-12", "+7"), up to a maximum length; a six-character text
// must be six digits.
class TextFieldMaximumCharactersFormatter : public InputFormatter {
    Q_OBJECT
public:
    explicit TextFieldMaximumCharactersFormatter(qsizetype maxLength, QObject *parent = nullptr);

    bool isPartialStringValid(const QString &proposed) const override;

private:
    qsizetype m_maxLength;
};

} // namespace hv
