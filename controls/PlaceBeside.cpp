#include "controls/PlaceBeside.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cassert>
#include <optional>

namespace {

// One axis of the placement: the screen's extent and the owner's on it.
struct Axis {
  int screenBegin;
  int screenEnd;  // one past the last pixel
  int ownerBegin;
  int ownerEnd;
};

Axis horizontal(const QRect& owner, const QRect& screen) {
  return {screen.left(), screen.right() + 1, owner.left(), owner.right() + 1};
}

Axis vertical(const QRect& owner, const QRect& screen) {
  return {screen.top(), screen.bottom() + 1, owner.top(), owner.bottom() + 1};
}

// A client extent along one axis: where it begins and how long it is.
struct Run {
  int begin;
  int length;
};

// The window's run on an axis beside the owner (after it, else before it),
// `frameBefore` and `frameAfter` round it; nullopt when neither side has
// room for `least`.
std::optional<Run> runBeside(const Axis& axis, int preferred, int least, int frameBefore,
                             int frameAfter, int gap) {
  const int frame = frameBefore + frameAfter;
  const int roomAfter = axis.screenEnd - axis.ownerEnd - gap - frame;
  const int roomBefore = axis.ownerBegin - axis.screenBegin - gap - frame;
  const bool after = roomAfter >= preferred || (roomBefore < preferred && roomAfter >= roomBefore);
  const int length = std::min(preferred, after ? roomAfter : roomBefore);
  if (length < least)
    return std::nullopt;
  const int begin =
      after ? axis.ownerEnd + gap + frameBefore : axis.ownerBegin - gap - frameAfter - length;
  return Run{begin, length};
}

// The window's run on the other axis: from `begin`, as long as it would be
// (down to `least` where the screen is short), moved onto the screen.
Run runAlong(const Axis& axis, int begin, int preferred, int least, int frameBefore,
             int frameAfter) {
  const int room = axis.screenEnd - axis.screenBegin - frameBefore - frameAfter;
  const int length = std::max(least, std::min(preferred, room));
  const int first = axis.screenBegin + frameBefore;
  const int last = std::max(first, axis.screenEnd - frameAfter - length);
  return {std::clamp(begin, first, last), length};
}

QMargins frameOf(const QWidget* window) {
  const QRect frame = window->frameGeometry();
  const QRect client = window->geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

}  // namespace

QRect placeBeside(const QRect& owner, const TWindowSizes& window, const QRect& screen, int gap) {
  const Axis across = horizontal(owner, screen);
  const Axis down = vertical(owner, screen);
  const QMargins& f = window.frame;
  const QSize& preferred = window.preferred;
  const QSize& least = window.least;
  if (const auto x =
          runBeside(across, preferred.width(), least.width(), f.left(), f.right(), gap)) {
    const Run y = runAlong(down, owner.top() + f.top(), preferred.height(), least.height(), f.top(),
                           f.bottom());
    return {x->begin, y.begin, x->length, y.length};
  }
  const Run x = runAlong(across, owner.left() + f.left(), preferred.width(), least.width(),
                         f.left(), f.right());
  if (const auto y = runBeside(down, preferred.height(), least.height(), f.top(), f.bottom(), gap))
    return {x.begin, y->begin, x.length, y->length};
  // No room: against the edge of the roomier side, over as little of the owner as can be.
  const bool below = down.screenEnd - down.ownerEnd >= down.ownerBegin - down.screenBegin;
  const int y = below ? down.screenEnd - f.bottom() - least.height() : down.screenBegin + f.top();
  return {x.begin, std::max(y, down.screenBegin + f.top()), x.length, least.height()};
}

void placeWindowBeside(QWidget* window, QSize preferred, int gap) {
  assert(window->isWindow() && window->parentWidget());
  const QWidget* owner = window->parentWidget();
  QMargins frame = frameOf(window);
  if (frame.isNull())
    frame = frameOf(owner);
  // The layout's least size, with the fonts and style the window will show with.
  window->ensurePolished();
  const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
  window->setGeometry(placeBeside(owner->frameGeometry(),
                                  {preferred.expandedTo(least), least, frame},
                                  owner->screen()->availableGeometry(), gap));
}

TOpenBeside::TOpenBeside(QWidget* window, int gap)
    : QObject(window), window_(window), gap_(gap), preferred_(window->size()) {
  window->installEventFilter(this);
}

void TOpenBeside::open() {
  if (!window_->isVisible()) {
    placeWindowBeside(window_, preferred_, gap_);
    placed_ = window_->size();
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
}

bool TOpenBeside::eventFilter(QObject* watched, QEvent* event) {
  // A size the user gave it is the one it opens at next time.
  if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous() &&
      window_->size() != placed_)
    preferred_ = window_->size();
  return QObject::eventFilter(watched, event);
}
