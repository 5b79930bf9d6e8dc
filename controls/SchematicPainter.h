#pragma once

#include "controls/SchematicLayout.h"

#include <QColor>
#include <QFont>
#include <QRectF>

#include <vector>

class QPainter;
class QPalette;

// Painting a schematic scene: one function that the control, the printer
// and the exported pictures share, so that each shows the same picture.

// A stretch of a line between the stations at two of its positions, as a
// journey rides it. Intentionally copyable.
struct TSchematicLeg {
  int line = 0;
  int fromPosition = 0;
  int toPosition = 0;
  friend bool operator==(const TSchematicLeg&, const TSchematicLeg&) = default;
};

// What stands out: marked stations, and a path of legs drawn bold over the
// rest, which is then faded, with the stations where one leg hands over to
// the next marked as changes. Intentionally copyable.
struct TSchematicHighlight {
  std::vector<int> stations;
  std::vector<TSchematicLeg> path;
};

// The colours and fonts of a schematic. Intentionally copyable.
struct TSchematicLook {
  QColor background;
  QColor text;
  QColor mark;  // round marked stations
  QColor river;
  QColor bridge;
  QColor area;                    // the areas' labels
  std::vector<QColor> areaTints;  // the areas', in turn
  QFont stationFont;              // a station's name
  QFont interchangeFont;          // an interchange's name
  QFont areaFont;                 // an area's name, written in capitals

  // The look on a palette (light or dark: the colours follow its window and
  // text colours) with `font` for the names.
  static TSchematicLook fromPalette(const QPalette& palette, const QFont& font);
  // The colour a line is drawn in: its own, lightened on a dark background
  // where it is dark itself, so that it stands out there too.
  QColor lineColour(const QColor& own) const;
  // The font of a station's label.
  const QFont& labelFont(const TSchematicGeometry& geometry, int station) const {
    return geometry.isInterchange(station) ? interchangeFont : stationFont;
  }
};

// The label sizes a scene needs, measured in the look's fonts.
std::vector<TLabelSize> measureStationLabels(const TSchematicGeometry& geometry,
                                             const TSchematicLook& look);
std::vector<QSizeF> measureAreaLabels(const TSchematicGeometry& geometry,
                                      const TSchematicLook& look);

// Paints `scene` with `painter`, whose coordinates are the scene's (move the
// painter to pan): the areas and their labels, the rivers and bridges, the
// links, the bands, the markers and the labels, in that order, then the
// highlight. Only what crosses `visible` (in scene coordinates) is painted.
// The painter's state is left as it was.
void paintSchematic(QPainter& painter, const TSchematicScene& scene, const TSchematicLook& look,
                    const TSchematicHighlight& highlight, const QRectF& visible);
