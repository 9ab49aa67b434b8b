#pragma once
// Language table of the reconstruction library: its texts by id.
#include <K47Export.h>

#include <string>

namespace MavuRecoK472::SprMavuRecoK472 {
K47_EXPORT void Initialize();
K47_EXPORT void Finalize();
// The loaded text of `id`; empty for an unknown id.
K47_EXPORT const std::string& Text(int id);
}  // namespace MavuRecoK472::SprMavuRecoK472
