// The Debian package as a user's system gets it: unpacked into a scratch root
// with dpkg-deb, its files where the desktop looks for them, its launcher
// naming the installed program, and that program showing its window.
//
// The program has no command line and no test switch. To see its first paint
// it runs on Qt's headless "minimal" platform with QT_DEBUG_BACKINGSTORE set,
// under which Qt writes every frame the window puts on its screen to
// outputNNNN.png in the working folder. The header's flame keeps repainting,
// so frames keep coming: once output0001.png appears, output0000.png (the
// first paint of the whole window) has been written in full.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString env(const char* name) {
  return QString::fromLocal8Bit(qgetenv(name));
}

// The value of `key` in the [Desktop Entry] group of a launcher, or a null string.
QString desktopEntryValue(const QString& path, const QString& key) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return {};
  bool inEntry = false;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.startsWith(u'['))
      inEntry = line == u"[Desktop Entry]";
    else if (inEntry && line.startsWith(key + u'='))
      return line.mid(key.size() + 1);
  }
  return {};
}

}  // namespace

class TestPackage : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void filesWhereTheDesktopLooks_data();
  void filesWhereTheDesktopLooks();
  void iconsHaveTheirSizes();
  void launcherNamesTheInstalledProgram();
  void programShowsItsWindow();

 private:
  QString rooted(const QString& path) const { return root_.filePath(path); }

  QTemporaryDir root_;
  QString id_ = env("STREETS_APP_ID");
};

void TestPackage::initTestCase() {
  QVERIFY(root_.isValid());
  QVERIFY(!id_.isEmpty());
  QProcess unpack;
  unpack.setProcessChannelMode(QProcess::ForwardedChannels);
  unpack.start(QStringLiteral("dpkg-deb"),
               {QStringLiteral("-x"), env("STREETS_DEB"), root_.path()});
  QVERIFY(unpack.waitForFinished(60'000));
  QCOMPARE(unpack.exitStatus(), QProcess::NormalExit);
  QCOMPARE(unpack.exitCode(), 0);
}

void TestPackage::filesWhereTheDesktopLooks_data() {
  QTest::addColumn<QString>("path");
  QTest::newRow("program") << QStringLiteral("usr/bin/streets");
  QTest::newRow("launcher") << QStringLiteral("usr/share/applications/%1.desktop");
  QTest::newRow("metainfo") << QStringLiteral("usr/share/metainfo/%1.metainfo.xml");
  QTest::newRow("manual") << QStringLiteral("usr/share/man/man1/streets.1.gz");
  QTest::newRow("copyright") << QStringLiteral("usr/share/doc/streets/copyright");
  QTest::newRow("changelog") << QStringLiteral("usr/share/doc/streets/changelog.gz");
}

void TestPackage::filesWhereTheDesktopLooks() {
  QFETCH(QString, path);
  if (path.contains(u"%1"))
    path = path.arg(id_);
  QVERIFY2(QFileInfo(rooted(path)).isFile(), qPrintable(path));
}

void TestPackage::iconsHaveTheirSizes() {
  const QString icon = desktopEntryValue(
      rooted(QStringLiteral("usr/share/applications/%1.desktop").arg(id_)), QStringLiteral("Icon"));
  QCOMPARE(icon, id_);
  for (const int size : {32, 128, 256}) {
    const QString path =
        QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(icon);
    QCOMPARE(QImage(rooted(path)).size(), QSize(size, size));
  }
}

void TestPackage::launcherNamesTheInstalledProgram() {
  const QString exec = desktopEntryValue(
      rooted(QStringLiteral("usr/share/applications/%1.desktop").arg(id_)), QStringLiteral("Exec"));
  QCOMPARE(exec, QStringLiteral("streets"));  // no field codes: the program takes no arguments
  const QFileInfo program(rooted(QStringLiteral("usr/bin/") + exec));
  QVERIFY(program.isFile());
  QVERIFY(program.isExecutable());
}

void TestPackage::programShowsItsWindow() {
  QTemporaryDir frames;
  QVERIFY(frames.isValid());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("minimal:enable_fonts"));
  environment.insert(QStringLiteral("QT_DEBUG_BACKINGSTORE"), QStringLiteral("1"));
  QProcess program;
  program.setProcessEnvironment(environment);
  program.setWorkingDirectory(frames.path());
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(rooted(QStringLiteral("usr/bin/streets")), {});
  QVERIFY(program.waitForStarted());
  const QDir folder(frames.path());
  QTRY_VERIFY_WITH_TIMEOUT(
      folder.exists(QStringLiteral("output0001.png")) || program.state() == QProcess::NotRunning,
      60'000);
  const bool ranOn = program.state() == QProcess::Running;
  program.kill();
  program.waitForFinished();
  QVERIFY2(ranOn, "the program ended before it painted twice");

  const QImage first(folder.filePath(QStringLiteral("output0000.png")));
  QCOMPARE(first.size(), QSize(635, 369));
  // The header shows the first street's name in big red letters.
  int red = 0;
  for (int y = 10; y < 55; ++y)
    for (int x = 42; x < 491; ++x)
      red += first.pixel(x, y) == qRgb(255, 0, 0);
  QVERIFY2(red > 100, qPrintable(QString::number(red)));
}

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
