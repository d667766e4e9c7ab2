#pragma once

#include "Scenes/Auth/AuthProvider.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QLabel;

namespace hv {

class AuthScreenWrapperView;
class AuthTextField;

namespace screenParts {

enum class Tone { primary, secondary };

// Plain text in the system font of that size, in the label colour of the tone, following the theme; centred
// and wrapped unless told otherwise.
QLabel *text(const QString &text, qreal size, Tone tone = Tone::primary, Qt::Alignment alignment = Qt::AlignHCenter);

// A column of the widgets with the spacing between them, no margins.
QWidget *column(const QList<QWidget *> &children, int spacing);

// A screen's frame and a column of its items under the header; the frame fills the screen.
void frame(QWidget *screen, AuthScreenWrapperView *wrapper);
// The frame of a later step: its title and subtitle as given, and the cancel link that leaves the step.
AuthScreenWrapperView *stepFrame(QWidget *screen, const QString &title, QString subtitle,
                                 std::function<void()> onCancel, QWidget *content);

// Return in the field runs the action while the button is enabled.
void submitOnReturn(AuthTextField *field, QAbstractButton *button, std::function<void()> action);

// A sheet of the sign-in window that closes hands the keyboard back to that window, whose control that had it
// before the sheet opened has it again; the window system does not always do so by itself.
void returnKeyboardOnClose(QWidget *sheet);

} // namespace screenParts

// The terms row of the create screens: an unlabelled checkbox and the sign-up sentence, whose linked words open
// the terms of use in the browser.
class TermsRow : public QWidget {
    Q_OBJECT
public:
    explicit TermsRow(const AuthProvider::TermsOfUseText &terms, QWidget *parent = nullptr);

    QCheckBox *checkBox() const { return m_checkBox; }
    QLabel *sentence() const { return m_sentence; }
    bool isAccepted() const;

signals:
    void acceptedChanged(bool accepted);

private:
    QCheckBox *m_checkBox;
    QLabel *m_sentence;
};

} // namespace hv
