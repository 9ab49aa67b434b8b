#pragma once
// The image list of the project tree and the list view: 46 pictures of
// 18 x 18 pixels, drawn by this program at first use. A picture's position
// is the icon index that the function objects return; an index outside the
// list gives an empty icon.
#include <QIcon>

namespace K47 {

constexpr int ImageListAnzahl = 46;
QIcon ImageListIcon(int index);

}  // namespace K47
