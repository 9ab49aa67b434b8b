/*
 * Keeps the installed factories in a function-local static that is built on first use. Installing
 * replaces all three factories under a mutex, while ZielsystemFabriken returns a reference to the
 * same object without locking.
 */
#include "ZielsystemMedium.h"

#include <mutex>

namespace IxarZielsystemD {

namespace {
std::mutex g_mutex;
tagZielsystemFabriken& Fabriken() {
  static tagZielsystemFabriken fabriken;
  return fabriken;
}
}  // namespace

TZielsystemMedium::~TZielsystemMedium() = default;
TBcuDownload::~TBcuDownload() = default;

void SetZielsystemFabriken(tagZielsystemFabriken fabriken) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Fabriken() = std::move(fabriken);
}

const tagZielsystemFabriken& ZielsystemFabriken() { return Fabriken(); }

}  // namespace IxarZielsystemD
