#pragma once
// The names of the registered windows (core/windowregistry.h), for the checks
// that go over every window of the program.
#include <QStringList>

namespace tv::core {

/// The names of every registered window, sorted.
QStringList RegisteredWindowNames();

}  // namespace tv::core
