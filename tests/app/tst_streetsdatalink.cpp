// The data link's lifetime: a table that outlives its link tells nobody
// who has gone.

#include "app/Startup.h"
#include "app/StreetsDataLink.h"
#include "controls/MemoPane.h"

#include <QTest>

#include <memory>

class TestStreetsDataLink : public QObject {
  Q_OBJECT

 private slots:
  void tableOutlivesTheLink();
};

// A pane bound to the link outlives it. Were the link still listening, the
// table's changes after its end would reach it through a destroyed object
// (AddressSanitizer and UBSan report that) and write the pane.
void TestStreetsDataLink::tableOutlivesTheLink() {
  QWidget form;
  auto* pane = new TMemoPane(&form);
  pane->setProperty("dataSource", QStringLiteral("dsStreets"));
  pane->setProperty("dataField", QStringLiteral("DESCRIPT"));
  StreetTable table;
  auto link = std::make_unique<TStreetsDataLink>(table);
  link->setObjectName(QStringLiteral("dsStreets"));
  link->bindControls(&form);
  table.open(carriedBlock());
  QCOMPARE(pane->toPlainText(), QStringLiteral("1905 года"));

  int heard = 0;
  const StreetTable::Subscription listening =
      table.addListener([&heard](StreetTable::Change) { ++heard; });
  link.reset();
  table.next();
  table.filterOn();
  table.last();
  QCOMPARE(heard, 3);  // the table went on telling those still listening
  QCOMPARE(table.position(), 1331);
  QCOMPARE(pane->toPlainText(), QStringLiteral("1905 года"));
}

QTEST_MAIN(TestStreetsDataLink)
#include "tst_streetsdatalink.moc"
