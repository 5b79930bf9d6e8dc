// The program started where there is no window system to show its window on:
// one line on stderr with the program's name says in Russian what is
// missing, and it ends with a status of its own (EX_UNAVAILABLE), not in
// Qt's abort.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sysexits.h>

class TestNoDisplay : public QObject {
  Q_OBJECT

 private slots:
  void saysWhatIsMissing_data();
  void saysWhatIsMissing();
};

void TestNoDisplay::saysWhatIsMissing_data() {
  QTest::addColumn<QStringList>("settings");  // NAME=value, added to an environment with no display
  QTest::addColumn<QString>("missing");

  const QString noX = QStringLiteral("нет дисплея X (переменная DISPLAY не задана)");
  const QString noWayland = QStringLiteral("нет композитора Wayland «wayland-0»");
  QTest::newRow("no DISPLAY, Qt's own choice") << QStringList() << noX;
  QTest::newRow("no DISPLAY, xcb") << QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb")} << noX;
  QTest::newRow("a display that does not answer")
      << QStringList{QStringLiteral("DISPLAY=:65000")}
      << QStringLiteral("нет связи с дисплеем X «:65000»");
  QTest::newRow("Wayland without a compositor")
      << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland")} << noWayland;
  QTest::newRow("a Wayland session without a compositor, then X")
      << QStringList{QStringLiteral("XDG_SESSION_TYPE=wayland")}
      << noWayland + QStringLiteral("; ") + noX;
}

void TestNoDisplay::saysWhatIsMissing() {
  QFETCH(QStringList, settings);
  QFETCH(QString, missing);
  QTemporaryDir runtime;  // an XDG_RUNTIME_DIR with no compositor's socket in it
  QVERIFY(runtime.isValid());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
    environment.remove(QString::fromLatin1(name));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  for (const QString& setting : settings)
    environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));

  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(qEnvironmentVariable("STREETS_PROGRAM"), {});
  QVERIFY(program.waitForFinished(60000));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);  // no abort
  QCOMPARE(program.exitCode(), EX_UNAVAILABLE);
  QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
           QStringLiteral("streets: не удаётся открыть окно: ") + missing + u'\n');
  QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

QTEST_APPLESS_MAIN(TestNoDisplay)
#include "tst_nodisplay.moc"
