#pragma once

class QWidget;

namespace hv {

// Whether a dropdown list is open under the input that has the keyboard, or under one of its parents: Escape then
// closes that list alone, not the form or the window around it.
bool isListOpenAt(const QWidget *focused);

} // namespace hv
