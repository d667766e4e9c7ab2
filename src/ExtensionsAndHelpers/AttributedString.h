#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <variant>

namespace hv {

// A line of text with inline images, as list rows and menus draw it. The text carries no attributes of its
// own: fonts and colours come from where it is shown.
class AttributedString {
public:
    // An inline image; a null image leaves its place empty.
    struct Attachment {
        QImage image;
    };
    using Run = std::variant<QString, Attachment>;

    void append(const QString &text);
    void append(const Attachment &attachment);

    const QList<Run> &runs() const { return m_runs; }
    // The text, with the object replacement character standing for each attachment.
    QString string() const;
    bool isEmpty() const { return m_runs.isEmpty(); }

private:
    QList<Run> m_runs;
};

} // namespace hv
