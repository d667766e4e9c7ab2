#pragma once

#include <QValidator>
#include <QVariant>

#include <functional>
#include <optional>

namespace hv {

// What the input formatters share: an edit is accepted or refused as a whole (a refused edit leaves the field's
// text as it was), an accepted text is never rewritten, and the field's value is its text. Lengths count UTF-16
// code units, so a character outside the basic plane counts two. A text of exactly six characters is judged by
// its characters alone, whatever the maximum length: a pasted six-character code is taken in one step.
class InputFormatter : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    // Whether the field may hold the proposed text.
    virtual bool isPartialStringValid(const QString &proposed) const = 0;

    State validate(QString &input, int &position) const override;

    // The text of a value that is a text; nothing for any other value.
    static std::optional<QString> string(const QVariant &value);
    // The value of a text: the text itself.
    static QVariant objectValue(const QString &text) { return text; }

protected:
    static constexpr qsizetype pastedCodeLength = 6;
};

// Accepts text made only of characters of a set, up to a maximum length. The code boxes of two-factor sign-in
// take one letter or digit each.
class CharacterSetFormatter : public InputFormatter {
    Q_OBJECT
public:
    using CharacterSet = std::function<bool(char32_t)>;

    // Letters, marks and digits of any script.
    static CharacterSet alphanumerics();

    CharacterSetFormatter(CharacterSet characterSet, qsizetype maxLength, QObject *parent = nullptr);

    bool isPartialStringValid(const QString &proposed) const override;

private:
    CharacterSet m_characterSet;
    qsizetype m_maxLength;
};

} // namespace hv
