#pragma once
// Marks a class, function or exception as part of a shared library's public
// interface. Libraries are built with hidden visibility, so everything else
// stays private to its library. With one definition per exported type, type
// identity (exceptions, dynamic_cast) holds across library boundaries.
#define K47_EXPORT __attribute__((visibility("default")))
