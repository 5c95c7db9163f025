// Key stuffing: keys put into the keyboard buffer as posted key events, received by the focused
// widget as if typed; and the run-wide mappings F10 -> F5 and F11 -> F6 that the form bases
// (and the System Variables form for F10) switch on. A mapping, once made, holds in every
// window until the program ends.
#pragma once
#include <QKeySequence>
#include <Qt>

class QWidget;

namespace platform {

// Posts a press and a release of `key` with `modifiers` to the focused widget of `target`'s
// window, or to `target` when nothing there has the focus.
void stuffKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The first key of a sequence such as QKeySequence("Alt+S").
void stuffKey(QWidget* target, const QKeySequence& key);

void mapF10ToF5();
void mapF11ToF6();
bool f10MapsToF5();
bool f11MapsToF6();

}  // namespace platform
