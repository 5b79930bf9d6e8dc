// The list model over the street table's view, checked by Qt's model tester
// while the view is narrowed, emptied and widened again.

#include "app/Startup.h"
#include "app/StreetListModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

// One table feeds one model through a listener that turns each view reset into a model reset, so
// every row count below also proves that the notification arrived.
class TestStreetListModel : public QObject {
  Q_OBJECT

 private slots:
  void followsTheView();
};

void TestStreetListModel::followsTheView() {
  StreetTable table;
  TStreetListModel model(table, StreetField::Descript);
  const auto listening = table.addListener([&model](StreetTable::Change change) {
    if (change == StreetTable::Change::ViewReset)
      model.reset();
  });
  // Attached while the model is still empty, so the tester watches every later reset; in this mode
  // an inconsistency fails the test.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

  QCOMPARE(model.rowCount(), 0);
  table.open(carriedBlock());
  QCOMPARE(model.rowCount(), 1331);
  QCOMPARE(model.columnCount(), 1);
  QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("1905 года"));
  QCOMPARE(model.index(0, 0).data(Qt::EditRole), QVariant());
  QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));

  // The prefix is lower case while the names found start with "Ле", so matching must ignore case.
  table.setFilterCondition(NamePrefix::fromUtf8("ле"));
  table.filterOn();
  // The lower bound keeps the loop below from passing over no rows.
  QVERIFY(model.rowCount() > 1 && model.rowCount() < 1331);
  for (int row = 0; row < model.rowCount(); ++row) {
    QVERIFY(model.index(row, 0).data().toString().startsWith(QStringLiteral("Ле")));
  }
  // The filter is already on, so a new condition must take effect without another filterOn().
  table.setFilterCondition(NamePrefix::fromUtf8("щщщ"));
  QCOMPARE(model.rowCount(), 0);
  table.filterOff();
  QCOMPARE(model.rowCount(), 1331);
  QCOMPARE(
      model.index(1330, 0).data().toString(),
      QString::fromStdString(StreetTable::fieldText(table.recordAt(1330), StreetField::Descript)));
}

QTEST_MAIN(TestStreetListModel)
#include "tst_streetlistmodel.moc"
