#pragma once

// A small schematic for the controls' tests, laid out by hand (grid units, y
// downwards):
//
//                                           (10,-6) ----D---- Школа (14,-6)
//                                          /
//                                 Завод (8,-4)
//    ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~|B~~~~~~~~~~~~~~ Речка, row -2, bridged at (8,-2)
//   Вокзал(0,0) ==A,B== Рынок(4,0) ==A,B,C== Центр(8,0) ==C== Мост(12,0)
//                                              |A
//                                       Парк культуры (8,4)
//
// A runs Вокзал → Рынок → Центр, then turns right (south) to Парк; B the
// same way, then left (north) to Завод; C from Рынок through Центр straight
// on to Мост; D, a railway, from Завод to Школа, turning at its bend (10,-6).
// The area Центральный lies behind the lower part.
// So on Вокзал–Рынок A and B run side by side (B on the left of the way
// east, the north side), on Рынок–Центр A, B and C (B north, C in the
// middle, A south).

#include "controls/SchematicPlan.h"

enum FixtureStation { Vokzal, Rynok, Tsentr, Park, Zavod, Most, Shkola };
enum FixtureLine { LineA, LineB, LineC, LineD };

inline TSchematicPlan fixturePlan() {
  TSchematicPlan plan;
  plan.stations = {
      {QStringLiteral("Вокзал"), {0, 0}},  {QStringLiteral("Рынок"), {4, 0}},
      {QStringLiteral("Центр"), {8, 0}},   {QStringLiteral("Парк культуры"), {8, 4}},
      {QStringLiteral("Завод"), {8, -4}},  {QStringLiteral("Мост"), {12, 0}},
      {QStringLiteral("Школа"), {14, -6}},
  };
  plan.lines = {
      {QStringLiteral("трамв. 1"),
       QColor(0xc0, 0x20, 0x20),
       TLineStyle::Solid,
       {Vokzal, Rynok, Tsentr, Park}},
      {QStringLiteral("трол. 2"),
       QColor(0x20, 0x40, 0xc0),
       TLineStyle::Cased,
       {Vokzal, Rynok, Tsentr, Zavod}},
      {QStringLiteral("авт. 3"),
       QColor(0x20, 0x90, 0x30),
       TLineStyle::Dashed,
       {Rynok, Tsentr, Most}},
      {QStringLiteral("электропоезд"),
       QColor(0x50, 0x50, 0x50),
       TLineStyle::Railway,
       {Zavod, Shkola}},
  };
  plan.bends = {{Zavod, Shkola, {10, -6}}};
  plan.areas = {{QStringLiteral("Центральный"),
                 {QPolygonF{QList<QPointF>{{-2, -2}, {10, -2}, {10, 6}, {-2, 6}}}},
                 {2, 4}}};
  plan.rivers = {{QStringLiteral("Речка"),
                  QPolygon{QList<QPoint>{{-2, -2}, {16, -2}}},
                  0.8,
                  {QLine(8, -2, 8, -2)}}};
  return plan;
}
