// The data link's lifetime: a table that outlives its link tells nobody
// who has gone.

#include "app/Startup.h"
#include "app/StreetsDataLink.h"

#include <QTest>

#include <memory>

class TestStreetsDataLink : public QObject {
  Q_OBJECT

 private slots:
  void tableOutlivesTheLink();
};

void TestStreetsDataLink::tableOutlivesTheLink() {
  StreetTable table;
  auto link = std::make_unique<TStreetsDataLink>(table);
  int changes = 0;
  connect(link.get(), &TStreetsDataLink::dataChange, this, [&changes] { ++changes; });
  link.reset();

  // Each of these tells the table's listeners; the link's would be called on
  // a destroyed object (AddressSanitizer and UBSan report it).
  table.open(carriedBlock());
  table.next();
  table.filterOn();
  QCOMPARE(changes, 0);
  QCOMPARE(table.position(), 1);
  QCOMPARE(table.count(), 1331);
}

QTEST_MAIN(TestStreetsDataLink)
#include "tst_streetsdatalink.moc"
