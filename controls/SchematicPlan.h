#pragma once

#include <QColor>
#include <QLine>
#include <QPoint>
#include <QPolygon>
#include <QPolygonF>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

// A plan of transit lines through stations, drawn as a schematic (the way a
// metro diagram is): what stands where and which line runs through which
// stations. The plan says everything the drawing shows; the drawing invents
// no position.
//
// Positions are points of an integer grid, x to the right and y downwards;
// the drawing scales the grid. Between two stations that follow each other
// on a line the line runs straight, horizontally, vertically or at 45°, or
// turns once, at the bend the plan gives for that pair of stations, with
// each of the two legs straight in one of those eight directions. Lines
// that share a stretch are drawn side by side.
//
// Plain values, intentionally copyable.

// How a line's band is drawn, so that kinds of lines are told apart without
// their colours.
enum class TLineStyle : std::uint8_t {
  Solid,    // one band in the line's colour
  Cased,    // the band with a light stripe along its middle
  Dashed,   // the band broken into dashes
  Railway,  // a dark band with light ties along it, as maps draw a railway
};

struct TPlanStation {
  QString name;
  QPoint at;
};

struct TPlanLine {
  QString name;  // as hovering and the list name it: "трамв. 4"
  QColor colour;
  TLineStyle style = TLineStyle::Solid;
  std::vector<int> stations;  // indices into TSchematicPlan::stations, from one end to the other
};

// Where the drawn way between two stations that follow each other on a line
// turns; every line between them takes the same way.
struct TPlanBend {
  int from = 0;
  int to = 0;  // the order of the two does not matter
  QPoint at;
};

// Two stations a short walk apart (a railway platform and the stop beside
// it), drawn joined.
struct TPlanLink {
  int from = 0;
  int to = 0;
};

// A labelled area drawn behind the lines (a district): one polygon or more,
// their corners on grid points or half way between them.
struct TPlanArea {
  QString name;
  std::vector<QPolygonF> parts;
  QPoint labelAt;  // the centre of its label
};

// A river: a band along its course, `width` grid units wide, with bridges
// where lines cross it, each a stretch of the course.
struct TPlanRiver {
  QString name;
  QPolygon course;
  double width = 1.0;
  std::vector<QLine> bridges;
};

struct TSchematicPlan {
  std::vector<TPlanStation> stations;
  std::vector<TPlanLine> lines;
  std::vector<TPlanBend> bends;
  std::vector<TPlanLink> links;
  std::vector<TPlanArea> areas;
  std::vector<TPlanRiver> rivers;
};

// A plan the drawing cannot take: what() says which line or station and why.
class PlanError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
