// The schematic as a list: lines, each with its stations in order, and what
// the highlight makes of them, on the plan of SchematicFixture.h.

#include "controls/SchematicListModel.h"
#include "controls/SchematicView.h"

#include "SchematicFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// Each test puts a TSchematicListModel on a TSchematicView and reads back row counts, texts and
// roles. Plans and highlights are set on the view alone, and the model has to pick them up from
// there. Lines are the top rows in plan order, so LineA and its like serve as row numbers, with
// stations as their children. The view is declared first so that it outlives the model.
class TestSchematicListModel : public QObject {
  Q_OBJECT

 private slots:
  void listsLinesAndTheirStationsInOrder();
  void saysTheHighlight();
  void followsANewPlan();
};

void TestSchematicListModel::listsLinesAndTheirStationsInOrder() {
  TSchematicView view;
  view.setPlan(fixturePlan());
  TSchematicListModel model(view);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  QCOMPARE(model.rowCount(), 4);
  const QModelIndex a = model.index(LineA, 0);
  QCOMPARE(a.data().toString(), QStringLiteral("трамв. 1: Вокзал — Парк культуры, остановок: 4"));
  QCOMPARE(model.rowCount(a), 4);
  // The other lines exclude the parent: Рынок names 2 and 3 here, but 1 and 2 under C.
  const QStringList stations{
      QStringLiteral("Вокзал; также трол. 2"), QStringLiteral("Рынок; также трол. 2, авт. 3"),
      QStringLiteral("Центр; также трол. 2, авт. 3"), QStringLiteral("Парк культуры")};
  for (int k = 0; k < 4; ++k)
    QCOMPARE(model.index(k, 0, a).data().toString(), stations[k]);
  QCOMPARE(model.index(2, 0, a).data(TSchematicListModel::StationRole).toInt(), int(Tsentr));
  QCOMPARE(model.index(2, 0, a).data(TSchematicListModel::LineRole).toInt(), int(LineA));
  // A station's own item is under the first line that passes it.
  const QModelIndex most = model.indexOfStation(Most);
  QCOMPARE(most.parent().row(), int(LineC));
  QCOMPARE(most.data().toString(), QStringLiteral("Мост"));
}

void TestSchematicListModel::saysTheHighlight() {
  TSchematicView view;
  view.setPlan(fixturePlan());
  TSchematicListModel model(view);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  // Legs give positions along a line, not station numbers: A from Вокзал (0) to Центр (2), then C
  // from Центр (1) to Мост (2). Центр joins the legs, hence the change there.
  view.setHighlight({{Park}, {{LineA, 0, 2}, {LineC, 1, 2}}});
  QVERIFY(!changed.isEmpty());
  const QModelIndex a = model.index(LineA, 0);
  QCOMPARE(a.data().toString(),
           QStringLiteral("трамв. 1: Вокзал — Парк культуры, остановок: 4; на пути"));
  QCOMPARE(model.index(0, 0, a).data().toString(),
           QStringLiteral("Вокзал; также трол. 2; на пути"));
  QCOMPARE(model.index(2, 0, a).data().toString(),
           QStringLiteral("Центр; также трол. 2, авт. 3; пересадка"));
  QCOMPARE(model.index(3, 0, a).data().toString(), QStringLiteral("Парк культуры; выделена"));
  const QModelIndex c = model.index(LineC, 0);
  // Рынок is on the path along A, but C's leg starts one position later, so its item here stays
  // unmarked.
  QCOMPARE(model.index(0, 0, c).data().toString(),
           QStringLiteral("Рынок; также трамв. 1, трол. 2"));
  QCOMPARE(model.index(2, 0, c).data().toString(), QStringLiteral("Мост; на пути"));
  QCOMPARE(model.index(LineB, 0).data().toString(),
           QStringLiteral("трол. 2: Вокзал — Завод, остановок: 4"));
}

void TestSchematicListModel::followsANewPlan() {
  TSchematicView view;
  TSchematicListModel model(view);
  // Attached while the model is empty, the tester also checks the signals of both plan changes.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  QCOMPARE(model.rowCount(), 0);
  TSchematicPlan plan = fixturePlan();
  plan.lines.resize(2);
  view.setPlan(plan);
  QCOMPARE(model.rowCount(), 2);
  view.setPlan(fixturePlan());
  QCOMPARE(model.rowCount(), 4);
}

// The view is a widget, so a full QApplication is needed.
QTEST_MAIN(TestSchematicListModel)
#include "tst_schematiclistmodel.moc"
