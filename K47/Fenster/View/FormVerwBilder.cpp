/*
 * Draws the icons that tree and list items show by image index, all at once on first use. Each
 * index takes one of ten vector motifs in turn and a colour derived from the index. From index 10
 * on, each further round of motifs adds one corner mark. ImageListIcon hands out the cached icon,
 * or an empty one for an index out of range.
 */
#include "FormVerwBilder.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <vector>

namespace K47 {

namespace {

// The motifs, each drawn into an 18 x 18 square; the colour varies with
// the index so that neighbouring kinds stay apart.
enum class TMotiv { Ordner, Geraet, Taste, Wippe, Gruppe, Verbindung, Uhr, Thermometer, Szene, Objekt };

void Zeichne(QPainter& p, TMotiv motiv, const QColor& farbe) {
  // The outline is the fill colour darkened. Coordinates ending in .5 put the 1-pixel lines on
  // pixel centres.
  const QColor rand = farbe.darker(170);
  p.setPen(QPen(rand, 1));
  p.setBrush(farbe);
  switch (motiv) {
    case TMotiv::Ordner: {
      QPainterPath pfad;
      pfad.moveTo(1.5, 4.5);
      pfad.lineTo(6.5, 4.5);
      pfad.lineTo(8.5, 6.5);
      pfad.lineTo(16.5, 6.5);
      pfad.lineTo(16.5, 15.5);
      pfad.lineTo(1.5, 15.5);
      pfad.closeSubpath();
      p.drawPath(pfad);
      p.setBrush(farbe.lighter(125));
      p.drawRect(QRectF(1.5, 8.5, 15, 7));
      break;
    }
    case TMotiv::Geraet:
      p.drawRoundedRect(QRectF(2.5, 2.5, 13, 13), 2, 2);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(5.5, 5.5, 7, 4));
      p.setBrush(QColor(40, 200, 60));
      p.drawEllipse(QRectF(7.5, 11.5, 3, 3));
      break;
    case TMotiv::Taste:
      p.drawRoundedRect(QRectF(2.5, 2.5, 13, 13), 3, 3);
      p.setBrush(farbe.lighter(140));
      p.drawRoundedRect(QRectF(5.5, 5.5, 7, 7), 2, 2);
      break;
    case TMotiv::Wippe:
      p.drawRoundedRect(QRectF(4.5, 1.5, 9, 15), 2, 2);
      p.drawLine(QPointF(4.5, 9), QPointF(13.5, 9));
      p.setBrush(farbe.lighter(150));
      p.drawRect(QRectF(6.5, 3.5, 5, 4));
      break;
    case TMotiv::Gruppe:
      for (int i = 0; i < 3; ++i) p.drawEllipse(QRectF(1.5 + 5 * i, 6.5, 5, 5));
      break;
    case TMotiv::Verbindung:
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(rand, 2));
      p.drawRoundedRect(QRectF(2, 6, 8, 6), 3, 3);
      p.drawRoundedRect(QRectF(8, 6, 8, 6), 3, 3);
      break;
    case TMotiv::Uhr:
      p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
      p.setPen(QPen(Qt::black, 1.5));
      p.drawLine(QPointF(9, 9), QPointF(9, 4));
      p.drawLine(QPointF(9, 9), QPointF(13, 11));
      break;
    case TMotiv::Thermometer:
      p.drawRoundedRect(QRectF(7, 1.5, 4, 12), 2, 2);
      p.drawEllipse(QRectF(5, 11, 8, 6));
      p.setPen(QPen(Qt::white, 1));
      p.drawLine(QPointF(9, 4), QPointF(9, 12));
      break;
    case TMotiv::Szene: {
      QPainterPath stern;
      // Ten points at 36-degree steps, starting straight up from the centre (9, 9.5), alternate
      // between radius 8 and 3.5, which makes a five-pointed star.
      for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 3.5 : 8;
        const double w = -1.5708 + i * 0.6283;
        const QPointF pt(9 + r * std::cos(w), 9.5 + r * std::sin(w));
        if (i == 0)
          stern.moveTo(pt);
        else
          stern.lineTo(pt);
      }
      stern.closeSubpath();
      p.drawPath(stern);
      break;
    }
    case TMotiv::Objekt:
      p.drawEllipse(QRectF(3.5, 3.5, 11, 11));
      p.setBrush(farbe.lighter(160));
      p.drawEllipse(QRectF(6.5, 6.5, 5, 5));
      break;
  }
}

std::vector<QIcon> ErzeugeBilder() {
  std::vector<QIcon> bilder;
  const TMotiv motive[] = {TMotiv::Ordner, TMotiv::Geraet,     TMotiv::Taste, TMotiv::Wippe,
                           TMotiv::Gruppe, TMotiv::Verbindung, TMotiv::Uhr,   TMotiv::Thermometer,
                           TMotiv::Szene,  TMotiv::Objekt};
  for (int i = 0; i < ImageListAnzahl; ++i) {
    QPixmap bild(18, 18);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    // Example: i 1 gives hue 47, and i 8 gives 376 mod 360, which is 16. Index 0 uses a fixed
    // yellow instead, and its hue of 45 would only colour marks, which index 0 never gets.
    const int farbton = (i * 47 + (i == 0 ? 45 : 0)) % 360;
    const QColor farbe = i == 0 ? QColor(240, 200, 80) : QColor::fromHsv(farbton, 120, 225);
    Zeichne(p, motive[i % 10], farbe);
    // Every further round of the motifs carries a small mark in a corner.
    if (i >= 10) {
      p.setPen(Qt::NoPen);
      // Marks take the opposite hue, so they stand out from the motif.
      p.setBrush(QColor::fromHsv((farbton + 180) % 360, 200, 200));
      const int runde = i / 10;
      // Example: i 23 is round 2, so it gets two marks, at x 13 and x 10.
      for (int k = 0; k < runde; ++k) p.drawRect(QRectF(13 - 3 * k, 14, 2.5, 3));
    }
    p.end();
    bilder.emplace_back(bild);
  }
  return bilder;
}

}  // namespace

QIcon ImageListIcon(int index) {
  // The icons are built on the first call and reused for the rest of the program.
  static const std::vector<QIcon> bilder = ErzeugeBilder();
  if (index < 0 || index >= static_cast<int>(bilder.size())) return QIcon();
  return bilder[static_cast<size_t>(index)];
}

}  // namespace K47
