// A seeded storm of user actions on the real window: typing (Cyrillic,
// Latin, digits, quotes, per-cent, underscore, emoji, combining marks),
// Backspace, Delete, select-all and paste of long text, Escape, the clear
// button, the navigator's four buttons (a held repeat too), the list's keys,
// wheel notches, clicks on rows and on the flame; and in the find window:
// opening and closing it, typing (names with typos too), long pastes and
// queries as big as its box takes, held Backspace, its check boxes, its
// list's keys, type-ahead and Ctrl+C, clicks on its rows. After every
// action, once the event loop has handled it, the main window is checked
// against a model of its own: the names that begin with the box's text
// (both lowercased by Qt, decoded by Qt), in table order, and a cursor that
// follows the table's rules, a street chosen in the find window made
// current (the box emptied when its list lacks the street); and the find
// window's list against its count.
//
// STORM_SEED and STORM_ACTIONS choose the run (a failure names its seed);
// with STORM_ACTIONS of 10,000 or more the heap in use and the resident set
// are sampled after a warm-up and at the end, and the heap may not grow by
// more than kHeapGrowthLimit.

#include "ShownForm.h"
#include "app/FindWindow.h"
#include "app/FoundStreetsModel.h"
#include "controls/NavigatorBar.h"
#include "controls/RecordGrid.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTest>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>

namespace {

constexpr std::uint64_t kDefaultSeed = 20261224;
constexpr int kDefaultActions = 2000;
// The heap may grow this much between the warm-up and the end of a long storm.
constexpr std::size_t kHeapGrowthLimit = 1024 * 1024;

std::uint64_t environmentNumber(const char* name, std::uint64_t fallback) {
  bool ok = false;
  const std::uint64_t value = qEnvironmentVariable(name).toULongLong(&ok);
  return ok ? value : fallback;
}

// Bytes the program holds on the heap (glibc's own count).
std::size_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The resident set in kB, as the system counts it.
long residentKilobytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').first().toLong();
  }
  return -1;
}

struct Street {
  QString name;
  QString lowered;
  QString location;
  QString directions;
  QString note;
};

// The window as it should be: the view of the box's text and a cursor that
// follows the table's rules (see StreetTable).
class ExpectedWindow {
 public:
  explicit ExpectedWindow(std::vector<Street> streets) : streets_(std::move(streets)) {
    filter(QString());
  }

  void filter(const QString& boxText) {
    const QString prefix = boxText.toLower();
    view_.clear();
    for (std::size_t i = 0; i < streets_.size(); ++i) {
      if (streets_[i].lowered.startsWith(prefix))
        view_.push_back(static_cast<int>(i));
    }
    first();
  }

  void first() {
    row_ = view_.empty() ? -1 : 0;
    atBeginning_ = true;
    atEnd_ = view_.empty();
  }
  void last() {
    row_ = count() - 1;
    atEnd_ = true;
    atBeginning_ = view_.empty();
  }
  void moveBy(int rows) {
    bool& own = rows > 0 ? atEnd_ : atBeginning_;
    bool& other = rows > 0 ? atBeginning_ : atEnd_;
    if (own)
      return;
    const int wanted = row_ + rows;
    row_ = std::clamp(wanted, 0, count() - 1);
    own = row_ != wanted;
    other = false;
  }
  void goTo(int row) {
    if (row == row_)
      return;
    row_ = row;
    atBeginning_ = atEnd_ = false;
  }
  // The find window chose the street at `street` of the name order: current
  // in the view when it holds the street; else the box is emptied (which
  // the caller sees as a change of its text) and it is current in the whole
  // list.
  void choose(int street) {
    const auto at = std::find(view_.begin(), view_.end(), street);
    if (at == view_.end()) {
      filter(QString());
      goTo(street);
    } else {
      goTo(static_cast<int>(at - view_.begin()));
    }
  }

  int count() const { return static_cast<int>(view_.size()); }
  int row() const { return row_; }
  bool atBeginning() const { return atBeginning_; }
  bool atEnd() const { return atEnd_; }
  const Street& at(int row) const {
    return streets_[static_cast<std::size_t>(view_[static_cast<std::size_t>(row)])];
  }
  const Street* current() const { return row_ < 0 ? nullptr : &at(row_); }

 private:
  std::vector<Street> streets_;
  std::vector<int> view_;
  int row_ = -1;
  bool atBeginning_ = true;
  bool atEnd_ = true;
};

// The carried streets in table order, their texts decoded by Qt.
std::vector<Street> carriedStreets() {
  StreetTable table;
  table.open(carriedBlock());
  const auto decoded = [](const std::optional<std::string_view>& text) {
    QStringDecoder decoder("windows-1251");
    const std::string_view bytes = text.value_or("");
    return QString(decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size()))));
  };
  std::vector<Street> streets;
  for (int row = 0; row < table.count(); ++row) {
    const StreetRecord& record = table.recordAt(row);
    const QString name = decoded(record.descript);
    streets.push_back({name, name.toLower(), decoded(record.geocont), decoded(record.geoplace),
                       decoded(record.namedesc)});
  }
  return streets;
}

const QString kLetters = QStringLiteral(
    "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"
    "AMZamz0123456789\"'%_ -.,[]№€");
const QStringList kOddCharacters = {
    QStringLiteral("😀"),       // outside the code page, two UTF-16 units
    QStringLiteral("\u0301"),  // a combining acute accent
    QStringLiteral("е\u0301"), QStringLiteral("✓"), QStringLiteral("\t"),
};

}  // namespace

class TestStorm : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init() { QVERIFY(form_.show()); }
  void cleanup() { form_.close(); }
  void storm();

 private:
  // One action, chosen by the generator; returns what it did, for messages.
  QString act();
  // What is wrong with the window now; empty when it is as expected.
  QString problem();

  QString typeCharacter();
  QString typeText(const QString& text);
  QString pasteLongText();
  QString listKey();
  QString wheel();
  QString clickRow();
  QString clickNavigator();
  QString holdNavigator();
  QString clickFlame();
  // In the find window, opening it first when it is closed.
  QString findAction();
  QString typeIntoQuery(const QString& text);
  QString pasteIntoQuery();
  QString resultsKey();
  QString clickResult();

  int below(int bound) { return static_cast<int>(random_() % static_cast<std::uint64_t>(bound)); }
  TNavigatorBar* navigator() const { return form_.find<TNavigatorBar>("DBNavigator1"); }
  TRecordGrid* grid() const { return form_.find<TRecordGrid>("DBGrid1"); }
  QLineEdit* edit() const { return form_.find<QLineEdit>("Edit"); }
  TFindWindow* findWindow() const { return form_->findChild<TFindWindow*>(); }
  QLineEdit* query() const { return findWindow()->findChild<QLineEdit*>(QStringLiteral("query")); }
  QListView* results() const {
    return findWindow()->findChild<QListView*>(QStringLiteral("results"));
  }
  // What is wrong with the find window now; empty when it is as it should be.
  QString findProblem();
  QList<QMessageBox*> openNotices() const;
  // The step a navigator button asks of the table.
  void expectButton(TNavigateButton which);

  ShownForm form_;
  std::mt19937_64 random_;
  std::optional<ExpectedWindow> expected_;
  int textChanges_ = 0;      // textChanged signals of the box seen so far
  std::vector<int> chosen_;  // streets the find window chose, not yet followed
  long long checks_ = 0;
};

void TestStorm::initTestCase() {
  setUpApplication();
  expected_.emplace(carriedStreets());
}

QList<QMessageBox*> TestStorm::openNotices() const {
  QList<QMessageBox*> notices;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
      notices << box;
  }
  return notices;
}

QString TestStorm::typeText(const QString& text) {
  // Key presses with their text, as the keyboard sends them; one per
  // character, a surrogate pair or a letter with its accent as one.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
  QApplication::sendEvent(edit(), &press);
  QApplication::sendEvent(edit(), &release);
  return QStringLiteral("type \"%1\"").arg(text);
}

QString TestStorm::typeCharacter() {
  const int kind = below(10);
  if (kind < 5) {
    // The next letter of a name in the view, so that the view often stays full.
    const ExpectedWindow& view = *expected_;
    const QString typed = edit()->text();
    if (view.count() > 0) {
      const QString& name = view.at(below(view.count())).name;
      if (name.size() > typed.size()) {
        const QChar next = name[typed.size()];
        return typeText(below(2) ? QString(next.toUpper()) : QString(next));
      }
    }
  }
  if (kind < 9)
    return typeText(QString(kLetters[below(int(kLetters.size()))]));
  return typeText(kOddCharacters[below(int(kOddCharacters.size()))]);
}

QString TestStorm::pasteLongText() {
  QString text = expected_->count() > 0 ? expected_->at(below(expected_->count())).name : QString();
  if (below(3) == 0) {
    const int length = 50 + below(3000);
    while (text.size() < length)
      text += kLetters[below(int(kLetters.size()))];
  } else {
    text.truncate(1 + below(4));  // a prefix that matches
  }
  QTest::keyClick(edit(), Qt::Key_A, Qt::ControlModifier);
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(edit(), Qt::Key_V, Qt::ControlModifier);
  return QStringLiteral("select all, paste \"%1\" (%2 characters)")
      .arg(text.left(8))
      .arg(text.size());
}

QString TestStorm::listKey() {
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
  };
  static const Key keys[] = {
      {Qt::Key_Up, Qt::NoModifier, "Up"},
      {Qt::Key_Down, Qt::NoModifier, "Down"},
      {Qt::Key_PageUp, Qt::NoModifier, "PgUp"},
      {Qt::Key_PageDown, Qt::NoModifier, "PgDn"},
      {Qt::Key_Home, Qt::NoModifier, "Home"},
      {Qt::Key_End, Qt::NoModifier, "End"},
      {Qt::Key_Home, Qt::ControlModifier, "Ctrl+Home"},
      {Qt::Key_End, Qt::ControlModifier, "Ctrl+End"},
      {Qt::Key_Tab, Qt::NoModifier, "Tab"},
      {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
  };
  const Key& key = keys[below(int(std::size(keys)))];
  const int page = std::max(1, grid()->pageRows());
  QTest::keyClick(grid(), key.key, key.modifiers);
  ExpectedWindow& view = *expected_;
  switch (key.key) {
    case Qt::Key_Up:
    case Qt::Key_Backtab:
      view.moveBy(-1);
      break;
    case Qt::Key_Down:
    case Qt::Key_Tab:
      view.moveBy(1);
      break;
    case Qt::Key_PageUp:
      view.moveBy(-page);
      break;
    case Qt::Key_PageDown:
      view.moveBy(page);
      break;
    case Qt::Key_Home:
      view.first();
      break;
    default:
      view.last();
      break;
  }
  return QStringLiteral("list key %1").arg(QLatin1String(key.name));
}

QString TestStorm::wheel() {
  const int notches = (1 + below(3)) * (below(2) ? 1 : -1);  // positive: away from the user, up
  QWidget* viewport = grid()->viewport();
  const QPointF at(viewport->width() / 2, viewport->height() / 2);
  QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &event);
  for (int step = 0; step < std::abs(notches); ++step)
    expected_->moveBy(notches > 0 ? -1 : 1);
  return QStringLiteral("wheel %1 notches").arg(notches);
}

QString TestStorm::clickRow() {
  // Rows are all one height; the header's offset says how far the rows are
  // scrolled (at the bottom, the last row ends at the viewport's foot).
  const int rowHeight = grid()->verticalHeader()->defaultSectionSize();
  const int y = below(grid()->viewport()->height());
  const int row = (grid()->verticalHeader()->offset() + y) / rowHeight;
  QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, QPoint(1 + below(150), y));
  if (row < expected_->count())
    expected_->goTo(row);
  return QStringLiteral("click at y %1 (row %2)").arg(y).arg(row);
}

void TestStorm::expectButton(TNavigateButton which) {
  switch (which) {
    case TNavigateButton::First:
      return expected_->first();
    case TNavigateButton::Prior:
      return expected_->moveBy(-1);
    case TNavigateButton::Next:
      return expected_->moveBy(1);
    case TNavigateButton::Last:
      return expected_->last();
  }
}

QString TestStorm::clickNavigator() {
  const auto which = static_cast<TNavigateButton>(below(4));
  QAbstractButton* button = navigator()->button(which);
  const bool enabled = button->isEnabled();
  QTest::mouseClick(button, Qt::LeftButton);
  if (enabled)
    expectButton(which);
  return QStringLiteral("navigator button %1%2")
      .arg(button->accessibleName(), enabled ? QString() : QStringLiteral(" (disabled)"));
}

QString TestStorm::holdNavigator() {
  // Held down: the button's repeat timer is fired by hand, as often as the
  // time held would fire it, and then the button is released.
  const auto which = below(2) ? TNavigateButton::Prior : TNavigateButton::Next;
  QAbstractButton* button = navigator()->button(which);
  if (!button->isEnabled())
    return clickNavigator();
  const int repeats = 1 + below(40);
  QTest::mousePress(button, Qt::LeftButton);
  int fired = 0;
  for (int repeat = 0; repeat < repeats; ++repeat) {
    const QList<QAbstractEventDispatcher::TimerInfo> timers =
        QAbstractEventDispatcher::instance()->registeredTimers(button);
    const auto timer = std::find_if(timers.begin(), timers.end(), [button](const auto& info) {
      return info.interval == button->autoRepeatDelay() ||
             info.interval == button->autoRepeatInterval();
    });
    if (timer == timers.end())
      break;
    QTimerEvent event(timer->timerId);
    QApplication::sendEvent(button, &event);
    ++fired;
  }
  QTest::mouseRelease(button, Qt::LeftButton);
  // Each repeat and the release step once; a step refused at the end of the
  // view disables the button, and the steps after it would do nothing.
  for (int step = 0; step <= fired; ++step)
    expectButton(which);
  return QStringLiteral("hold %1 for %2 repeats").arg(button->accessibleName()).arg(fired);
}

QString TestStorm::clickFlame() {
  QWidget* flame = form_.find("RxGIFAnimator1");
  QString wrong;
  QTimer::singleShot(0, this, [&] {
    const auto closeAll = qScopeGuard([&] {
      for (QMessageBox* box : openNotices())
        box->button(QMessageBox::Ok)->click();
    });
    if (openNotices().size() != 1)
      wrong = QStringLiteral(" but %1 notices were open").arg(openNotices().size());
    QTest::mouseClick(flame, Qt::LeftButton);  // again: brings it to the front
    if (openNotices().size() != 1)
      wrong = QStringLiteral(" but a second click left %1 notices open").arg(openNotices().size());
  });
  QTest::mouseClick(flame, Qt::LeftButton);  // returns once the notice is closed
  return QStringLiteral("click the flame") + wrong;
}

QString TestStorm::findAction() {
  TFindWindow* window = findWindow();
  if (!window || !window->isVisible()) {
    QTest::keyClick(form_.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    return QStringLiteral("open the find window");
  }
  const int roll = below(100);
  if (roll < 30) {
    const int kind = below(3);
    if (kind == 0) {
      // A name with a letter dropped or doubled: the forgiving way.
      QString name = expected_->count() > 0 ? expected_->at(below(expected_->count())).name
                                            : QStringLiteral("Пушкина");
      const auto at = static_cast<qsizetype>(below(static_cast<int>(name.size())));
      if (below(2))
        name.remove(at, 1);
      else
        name.insert(at, name[at]);
      QTest::keyClick(query(), Qt::Key_A, Qt::ControlModifier);
      return typeIntoQuery(name);
    }
    return typeIntoQuery(QString(kLetters[below(int(kLetters.size()))]));
  }
  if (roll < 40) {
    // Held down: many Backspaces at once, as auto-repeat sends them.
    const int repeats = 1 + below(30);
    for (int k = 0; k < repeats; ++k) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
      QApplication::sendEvent(query(), &press);
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(query(), &release);
    return QStringLiteral("hold Backspace in the query for %1").arg(repeats);
  }
  if (roll < 48)
    return pasteIntoQuery();
  if (roll < 54) {
    const auto boxes = window->findChildren<QCheckBox*>();
    QCheckBox* box = boxes[below(int(boxes.size()))];
    QTest::mouseClick(box, Qt::LeftButton);
    return QStringLiteral("check box %1").arg(box->text());
  }
  if (roll < 82)
    return resultsKey();
  if (roll < 96)
    return clickResult();
  QTest::keyClick(below(2) ? static_cast<QWidget*>(query()) : results(), Qt::Key_Escape);
  return QStringLiteral("Escape in the find window");
}

QString TestStorm::typeIntoQuery(const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(query(), &press);
    QApplication::sendEvent(query(), &release);
  }
  return QStringLiteral("type \"%1\" into the query").arg(text.left(20));
}

QString TestStorm::pasteIntoQuery() {
  // As long as the box takes: many short words, one long word, random letters.
  QString text;
  const int kind = below(3);
  const int length = kind == 2 ? 50 + below(3000) : 32767;
  const QString piece = kind == 0   ? QStringLiteral("ул ")
                        : kind == 1 ? QStringLiteral("а")
                                    : QString();
  while (text.size() < length)
    text += piece.isEmpty() ? QString(kLetters[below(int(kLetters.size()))]) : piece;
  text.truncate(length);
  QTest::keyClick(query(), Qt::Key_A, Qt::ControlModifier);
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(query(), Qt::Key_V, Qt::ControlModifier);
  return QStringLiteral("paste %1 characters into the query").arg(text.size());
}

QString TestStorm::resultsKey() {
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
  };
  static const Key keys[] = {
      {Qt::Key_Up, Qt::NoModifier, "Up"},         {Qt::Key_Down, Qt::NoModifier, "Down"},
      {Qt::Key_PageDown, Qt::NoModifier, "PgDn"}, {Qt::Key_PageUp, Qt::NoModifier, "PgUp"},
      {Qt::Key_Home, Qt::NoModifier, "Home"},     {Qt::Key_End, Qt::NoModifier, "End"},
      {Qt::Key_Return, Qt::NoModifier, "Enter"},  {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
  };
  results()->setFocus();
  if (below(4) == 0) {
    // Type-ahead: the first letter of a name.
    const QString letter = expected_->count() > 0
                               ? expected_->at(below(expected_->count())).name.left(1)
                               : QStringLiteral("П");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
    QApplication::sendEvent(results(), &press);
    return QStringLiteral("type-ahead \"%1\" in the results").arg(letter);
  }
  const Key& key = keys[below(int(std::size(keys)))];
  QTest::keyClick(results(), key.key, key.modifiers);
  return QStringLiteral("results key %1").arg(QLatin1String(key.name));
}

QString TestStorm::clickResult() {
  QWidget* viewport = results()->viewport();
  const QPoint at(1 + below(viewport->width() - 2), below(viewport->height()));
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  return QStringLiteral("click the results at %1, %2").arg(at.x()).arg(at.y());
}

QString TestStorm::findProblem() {
  TFindWindow* window = findWindow();
  if (!window)
    return {};
  const auto* model = qobject_cast<const TFoundStreetsModel*>(results()->model());
  if (!model)
    return QStringLiteral("the results show no found streets");
  const int headings = model->nearFound() > 0 ? 1 : 0;
  if (model->rowCount() != model->found() + model->nearFound() + headings)
    return QStringLiteral("the results have %1 rows for %2 streets").arg(model->rowCount());
  if (headings > 0 && !model->index(model->found()).data(TFoundStreetsModel::HeadingRole).toBool())
    return QStringLiteral("no heading before the near matches");
  if (query()->text().trimmed().isEmpty() && model->rowCount() != 0)
    return QStringLiteral("an empty query found %1 rows").arg(model->rowCount());
  const QString counted = window->findChild<QLabel*>(QStringLiteral("count"))->text();
  if (model->found() > 0 && !counted.startsWith(QStringLiteral("Найдено: %1").arg(model->found())))
    return QStringLiteral("the count says \"%1\" for %2 streets").arg(counted).arg(model->found());
  return {};
}

QString TestStorm::act() {
  if (below(10) < 3)
    return findAction();
  // An empty view gives the list little to do: half the time the box is
  // mended first.
  const int roll = expected_->count() == 0 && below(2) ? 30 + below(19) : below(100);
  if (roll < 30)
    return typeCharacter();
  if (roll < 38 || (roll >= 44 && roll < 46 && expected_->count() == 0)) {
    QTest::keyClick(edit(), Qt::Key_Backspace);
    return QStringLiteral("Backspace");
  }
  if (roll < 41) {
    QTest::keyClick(edit(), Qt::Key_Delete);
    return QStringLiteral("Delete");
  }
  if (roll < 44) {
    const Qt::Key key = below(2) ? Qt::Key_Left : Qt::Key_Home;
    QTest::keyClick(edit(), key);
    return QStringLiteral("Left or Home in the box");
  }
  if (roll < 46)
    return pasteLongText();
  if (roll < 48) {
    QTest::mouseClick(form_.find<QAbstractButton>("SpeedButton1"), Qt::LeftButton);
    return QStringLiteral("clear button");
  }
  if (roll < 49) {
    QTest::keyClick(edit(), Qt::Key_Escape);
    return QStringLiteral("Escape in the box");
  }
  if (roll < 59)
    return clickNavigator();
  if (roll < 62)
    return holdNavigator();
  if (roll < 82)
    return listKey();
  if (roll < 88)
    return wheel();
  if (roll < 99)
    return clickRow();
  return clickFlame();
}

QString TestStorm::problem() {
  const ExpectedWindow& view = *expected_;
  const QAbstractItemModel* model = grid()->model();
  ++checks_;
  if (model->rowCount() != view.count()) {
    return QStringLiteral("the list has %1 rows for \"%2\", not %3")
        .arg(model->rowCount())
        .arg(edit()->text())
        .arg(view.count());
  }
  for (int row = 0; row < view.count(); ++row) {
    if (model->index(row, 0).data().toString() != view.at(row).name)
      return QStringLiteral("row %1 shows \"%2\"")
          .arg(row)
          .arg(model->index(row, 0).data().toString());
  }
  ++checks_;
  const QModelIndexList selected = grid()->selectionModel()->selectedRows();
  if (view.count() == 0) {
    if (!selected.isEmpty())
      return QStringLiteral("an empty list has a selection");
  } else {
    if (grid()->currentIndex().row() != view.row() || selected.size() != 1 ||
        selected.first().row() != view.row()) {
      return QStringLiteral("the current row is %1 and %2 rows are selected, not row %3")
          .arg(grid()->currentIndex().row())
          .arg(selected.size())
          .arg(view.row());
    }
    ++checks_;
    const QRect rect = grid()->visualRect(grid()->currentIndex());
    if (rect.top() < 0 || rect.bottom() >= grid()->viewport()->height())
      return QStringLiteral("the current row lies at %1..%2").arg(rect.top()).arg(rect.bottom());
  }
  ++checks_;
  const Street* current = view.current();
  const QString lab = form_.find("lab")->property("text").toString();
  if (lab != (current ? current->name : QString()))
    return QStringLiteral("lab shows \"%1\"").arg(lab);
  ++checks_;
  const QString counter = form_.find<QLabel>("lCount")->text();
  const QString expectedCounter =
      QStringLiteral("Запись %1 из %2").arg(view.row() + 1).arg(view.count());
  if (counter != expectedCounter)
    return QStringLiteral("lCount shows \"%1\", not \"%2\"").arg(counter, expectedCounter);
  ++checks_;
  const bool edges[] = {!view.atBeginning(), !view.atBeginning(), !view.atEnd(), !view.atEnd()};
  for (int which = 0; which < 4; ++which) {
    QAbstractButton* button = navigator()->button(static_cast<TNavigateButton>(which));
    if (button->isEnabled() != edges[which])
      return QStringLiteral("the navigator's %1 is %2")
          .arg(button->accessibleName(),
               edges[which] ? QStringLiteral("disabled") : QStringLiteral("enabled"));
  }
  ++checks_;
  const std::pair<const char*, QString> panes[] = {
      {"DBMemo1", current ? current->location : QString()},
      {"DBMemo2", current ? current->directions : QString()},
      {"s", current ? current->note : QString()},
  };
  for (const auto& [name, text] : panes) {
    if (form_.find<QPlainTextEdit>(name)->toPlainText() != text)
      return QStringLiteral("the pane %1 shows another text").arg(QLatin1String(name));
  }
  return {};
}

void TestStorm::storm() {
  const std::uint64_t seed = environmentNumber("STORM_SEED", kDefaultSeed);
  const int actions = static_cast<int>(environmentNumber("STORM_ACTIONS", kDefaultActions));
  random_.seed(seed);
  expected_->filter(QString());
  connect(edit(), &QLineEdit::textChanged, this, [this] { ++textChanges_; });
  const int warmUp = std::min(actions / 10, 5000);
  // AddressSanitizer keeps a heap of its own, of which glibc counts nothing.
  const bool sampleHeap = actions >= 10000 && heapInUse() > 0;
  std::size_t heapAfterWarmUp = 0;
  long residentAfterWarmUp = 0;
  const long residentAtStart = residentKilobytes();

  std::deque<QString> recent;  // the last actions, for a failure's message
  QString wrong = problem();
  QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
  for (int action = 1; action <= actions; ++action) {
    const int changesBefore = textChanges_;
    const QString boxBefore = edit()->text();
    recent.push_back(act());
    if (recent.size() > 8)
      recent.pop_front();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (TFindWindow* window = findWindow(); window && !window->property("watched").toBool()) {
      window->setProperty("watched", true);
      connect(window, &TFindWindow::streetChosen, this,
              [this](int row) { chosen_.push_back(row); });
    }
    // Every change of the box's text filters anew from its text; then the
    // streets chosen in the find window are made current.
    if (textChanges_ != changesBefore)
      expected_->filter(edit()->text());
    else if (edit()->text() != boxBefore)
      wrong = QStringLiteral("the box's text changed without telling");
    for (const int street : chosen_)
      expected_->choose(street);
    chosen_.clear();
    if (wrong.isEmpty())
      wrong = problem();
    if (wrong.isEmpty())
      wrong = findProblem();
    if (!wrong.isEmpty()) {
      QStringList steps(recent.begin(), recent.end());
      QFAIL(qPrintable(QStringLiteral("storm seed %1 (STORM_SEED=%1), action %2: %3\n  after: %4")
                           .arg(seed)
                           .arg(action)
                           .arg(wrong, steps.join(QStringLiteral("; ")))));
    }
    if (sampleHeap && action == warmUp) {
      heapAfterWarmUp = heapInUse();
      residentAfterWarmUp = residentKilobytes();
    }
  }
  qInfo("storm seed %llu: %d actions, %lld invariant checks", static_cast<unsigned long long>(seed),
        actions, checks_);
  if (sampleHeap) {
    const std::size_t heapAtEnd = heapInUse();
    qInfo(
        "resident at the start %ld kB; after %d actions: heap in use %zu bytes, resident %ld kB;"
        " after %d: %zu bytes, %ld kB",
        residentAtStart, warmUp, heapAfterWarmUp, residentAfterWarmUp, actions, heapAtEnd,
        residentKilobytes());
    QVERIFY2(heapAtEnd <= heapAfterWarmUp + kHeapGrowthLimit,
             qPrintable(QStringLiteral("storm seed %1: the heap grew by %2 bytes")
                            .arg(seed)
                            .arg(heapAtEnd - heapAfterWarmUp)));
  }
}

QTEST_MAIN(TestStorm)
#include "tst_storm.moc"
