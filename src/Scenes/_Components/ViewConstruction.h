#pragma once

#include <QLabel>
#include <QWidget>

#include <concepts>
#include <functional>

// Views built in one expression for laying out in code: made, configured by the caller's function, returned.
// The function runs before the caller has the view, so what it sets is in place when the view joins a layout.
namespace hv {

// A label of plain text, which the user can neither edit nor select: the form of every label that may show text
// from the service.
template <std::derived_from<QLabel> Label = QLabel>
Label *label(const QString &text, const std::function<void(Label *)> &configure = {}) {
    auto *field = new Label();
    field->setTextFormat(Qt::PlainText);
    field->setTextInteractionFlags(Qt::NoTextInteraction);
    field->setText(text);
    if (configure) {
        configure(field);
    }
    return field;
}

template <std::derived_from<QWidget> View> View *make(const std::function<void(View *)> &configure = {}) {
    auto *view = new View();
    if (configure) {
        configure(view);
    }
    return view;
}

} // namespace hv
