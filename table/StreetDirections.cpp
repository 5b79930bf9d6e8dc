#include "table/StreetDirections.h"

#include "table/Cp1251.h"
#include "table/FindText.h"
#include "table/RouteLists.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// The words of a directions text the reader looks for, in Windows-1251.
struct Words {
  std::string toStop = *cp1251::fromUtf8("до ост. \"");
  std::string toPlatform = *cp1251::fromUtf8("до ж.-д. пл. ");
  std::string orStop = *cp1251::fromUtf8(" или \"");
  std::string terminus = *cp1251::fromUtf8(" (конечная)");
  std::string then = *cp1251::fromUtf8(", далее ");
  std::string direction = *cp1251::fromUtf8(" направления");
  std::string also = *cp1251::fromUtf8(" также");
  std::string orWord = *cp1251::fromUtf8(" или ");
};

const Words& words() {
  static const Words w;
  return w;
}

// One way of saying the walk at the end of a part: the amount stands
// between `before` and `after` (the end of the text when `after` is empty).
struct WalkForm {
  std::string before;
  std::string after;
  DirectionsWalk::Kind kind;  // Minutes stands for either: the amount says which
};

const std::array<WalkForm, 5>& walkForms() {
  using Kind = DirectionsWalk::Kind;
  const auto cp = [](const char* utf8) { return *cp1251::fromUtf8(utf8); };
  static const std::array<WalkForm, 5> forms = {{
      {cp(", затем пешком "), "", Kind::Minutes},
      {cp(", затем "), cp(" пешком"), Kind::Minutes},
      {cp(", от остановки "), cp(" пешком"), Kind::Minutes},
      {cp(" (остановка в "), ")", Kind::Metres},
      {cp(" (остановка на углу с "), ")", Kind::Corner},
  }};
  return forms;
}

// The walk `tail` says, or nullopt when it says none the reader knows.
std::optional<DirectionsWalk> walkOf(std::string_view tail) {
  static const std::string minutes = *cp1251::fromUtf8("мин.");
  for (const WalkForm& form : walkForms()) {
    if (!tail.starts_with(form.before) || !tail.ends_with(form.after) ||
        tail.size() <= form.before.size() + form.after.size())
      continue;
    const std::string_view amount =
        tail.substr(form.before.size(), tail.size() - form.before.size() - form.after.size());
    auto kind = form.kind;
    if (kind == DirectionsWalk::Kind::Minutes && !amount.ends_with(minutes))
      kind = DirectionsWalk::Kind::Metres;
    return DirectionsWalk{kind, amount};
  }
  return std::nullopt;
}

TransitMode modeOf(Vehicle vehicle) {
  switch (vehicle) {
    case Vehicle::Tram:
      return TransitMode::Tram;
    case Vehicle::Trolleybus:
      return TransitMode::Trolleybus;
    case Vehicle::Bus:
      break;
  }
  return TransitMode::Bus;
}

// Reads the ways of one part, anchor by anchor: each "до ост." or "до ж.-д.
// пл." names a stop, and the route lists since the anchor before are the
// routes to it.
class PartReader {
 public:
  PartReader(const RouteNetwork& network, std::string_view text, StreetDirections& result)
      : network_(network), text_(text), result_(result) {}

  std::vector<DirectionsWay> read() {
    std::size_t from = 0;            // where the routes of the next anchor begin
    std::vector<NamedStop> changes;  // the stops so far of a way that changes
    std::size_t changeAt = 0;        // where the last of them ends
    bool anchored = false;
    for (;;) {
      Anchor anchor = nextAnchor(from);
      if (anchor.at == std::string_view::npos)
        break;
      anchored = true;
      const auto routes =
          anchor.train ? trainRoutes(from, anchor.at) : this->routes(from, anchor.at);
      for (NamedStop& stop : anchor.stops)
        stop.routes = routes;
      if (text_.substr(anchor.end).starts_with(words().then) && anchor.stops.size() == 1) {
        changes.push_back(std::move(anchor.stops.front()));
        changeAt = anchor.end;
        from = anchor.end + words().then.size();
        continue;
      }
      for (NamedStop& stop : anchor.stops) {
        DirectionsWay& way = ways_.emplace_back();
        way.stops = changes;
        way.stops.push_back(std::move(stop));
      }
      changes.clear();
      from = readWalk(anchor.end, anchor.stops.empty() ? nullptr : &ways_.back());
    }
    // A change that leads nowhere, or a text that names no stop at all.
    if (!changes.empty())
      result_.unread.push_back(text_.substr(changeAt));
    else if (!anchored && !text_.empty())
      result_.unread.push_back(text_);
    return std::move(ways_);
  }

 private:
  struct Anchor {
    std::size_t at = std::string_view::npos;
    std::size_t end = 0;
    std::vector<NamedStop> stops;  // the stops named; those the network lacks are left out
    bool train = false;
  };

  Anchor nextAnchor(std::size_t from) {
    const Words& w = words();
    const std::size_t stop = text_.find(w.toStop, from);
    const std::size_t platform = text_.find(w.toPlatform, from);
    Anchor anchor;
    if (stop == std::string_view::npos && platform == std::string_view::npos)
      return anchor;
    if (platform < stop) {
      anchor.at = platform;
      anchor.train = true;
      readPlatform(platform + w.toPlatform.size(), anchor);
      return anchor;
    }
    anchor.at = stop;
    std::size_t nameAt = stop + w.toStop.size();
    for (;;) {
      const std::size_t close = text_.find('"', nameAt);
      if (close == std::string_view::npos) {
        result_.unknown.push_back(text_.substr(nameAt));
        anchor.end = text_.size();
        return anchor;
      }
      const bool known = addStop(text_.substr(nameAt, close - nameAt), anchor);
      anchor.end = close + 1;
      if (text_.substr(anchor.end).starts_with(w.terminus)) {
        anchor.end += w.terminus.size();
        if (known)
          anchor.stops.back().terminus = true;
      }
      if (!text_.substr(anchor.end).starts_with(w.orStop))
        return anchor;
      nameAt = anchor.end + w.orStop.size();
    }
  }

  // A platform's name has no quotes: the longest name of a platform that
  // stands here, followed by the end of a word.
  void readPlatform(std::size_t at, Anchor& anchor) {
    const std::string_view rest = text_.substr(at);
    std::size_t longest = 0;
    std::optional<StopIndex> found;
    for (std::size_t s = 0; s < network_.stopCount(); ++s) {
      const TransitStop& stop = network_.stop(static_cast<StopIndex>(s));
      const std::size_t length = stop.name.size();
      if (stop.platform && length > longest && rest.starts_with(stop.name) &&
          (length == rest.size() || !find_text::isWordChar(rest[length]))) {
        longest = length;
        found = static_cast<StopIndex>(s);
      }
    }
    if (found) {
      anchor.stops.push_back({*found, {}, false});
      anchor.end = at + longest;
      return;
    }
    // Unknown: up to the next comma, "или" or the end.
    const std::size_t stop = std::min(rest.find(','), rest.find(words().orWord));
    result_.unknown.push_back(rest.substr(0, stop));
    anchor.end = stop == std::string_view::npos ? text_.size() : at + stop;
  }

  // Returns true iff the network has the stop.
  bool addStop(std::string_view name, Anchor& anchor) {
    const auto stop = network_.findStop(name, false);
    if (stop)
      anchor.stops.push_back({*stop, {}, false});
    else
      result_.unknown.push_back(name);
    return stop.has_value();
  }

  // The routes of the lists in [from, to).
  std::vector<NamedRoute> routes(std::size_t from, std::size_t to) {
    const std::string_view lists = text_.substr(from, to - from);
    const std::string folded = find_text::fold(lists);
    std::vector<NamedRoute> named;
    for (const RouteMention& mention : readRouteMentions(folded)) {
      const std::string_view number = lists.substr(mention.numberAt, mention.numberLength);
      if (const auto route = network_.findRoute(modeOf(mention.vehicle), number))
        named.push_back({*route, markOf(lists, mention)});
      else
        result_.unknown.push_back(number);
    }
    return named;
  }

  // A train's line, named by its direction: "электропоездом северного направления".
  std::vector<NamedRoute> trainRoutes(std::size_t from, std::size_t to) {
    const std::string_view before = text_.substr(from, to - from);
    const std::size_t direction = before.rfind(words().direction);
    if (direction == std::string_view::npos) {
      result_.unknown.push_back(before);
      return {};
    }
    const std::size_t start = before.rfind(' ', direction == 0 ? 0 : direction - 1);
    const std::size_t begin = start == std::string_view::npos ? 0 : start + 1;
    const std::string_view word = before.substr(begin, direction - begin);
    if (const auto route = network_.findRoute(TransitMode::Train, word))
      return {{*route, {}}};
    result_.unknown.push_back(word);
    return {};
  }

  // The mark of a route number: the note after it ("110 (сезонный)"), or,
  // for a number inside a note, the note's words before "также" ("(в часы
  // пик также 7)"). A note that names more routes marks none itself.
  static std::string_view markOf(std::string_view lists, const RouteMention& mention) {
    const std::size_t open = lists.rfind('(', mention.numberAt);
    const std::size_t closeBefore = lists.rfind(')', mention.numberAt);
    if (open != std::string_view::npos &&
        (closeBefore == std::string_view::npos || closeBefore < open)) {
      const std::string_view note = lists.substr(open + 1, mention.numberAt - open - 1);
      return note.substr(0, note.find(words().also));
    }
    const std::string_view after = lists.substr(mention.numberAt + mention.numberLength);
    if (!after.starts_with(" (") || after.find(')') == std::string_view::npos)
      return {};
    const std::string_view note = after.substr(2, after.find(')') - 2);
    return note.find(words().also) == std::string_view::npos ? note : std::string_view();
  }

  // What follows a way's last stop up to the next way ("или") or the end:
  // the walk from that stop, if anything. Returns where the next way begins.
  std::size_t readWalk(std::size_t end, DirectionsWay* way) {
    const std::size_t next = std::min(text_.find(words().orWord, end), text_.size());
    const std::string_view tail = text_.substr(end, next - end);
    if (tail.empty())
      return next;
    const auto walk = walkOf(tail);
    if (walk && way)
      way->walk = *walk;
    else
      result_.unread.push_back(tail);
    return next;
  }

  const RouteNetwork& network_;
  std::string_view text_;
  StreetDirections& result_;
  std::vector<DirectionsWay> ways_;
};

}  // namespace

StreetDirections readStreetDirections(const RouteNetwork& network, std::string_view directions) {
  StreetDirections result;
  if (directions.empty())
    return result;
  const auto ranges = readHouseRanges(directions);
  if (ranges.empty()) {
    result.parts.push_back({std::nullopt, PartReader(network, directions, result).read()});
    return result;
  }
  for (const HouseRange& range : ranges) {
    const std::string_view ways =
        directions.substr(range.waysAt, range.at + range.length - range.waysAt);
    result.parts.push_back({range, PartReader(network, ways, result).read()});
  }
  return result;
}

std::vector<ServingStop> servingStops(const DirectionsPart& part) {
  std::vector<ServingStop> stops;
  for (const DirectionsWay& way : part.ways) {
    const ServingStop serving{way.stops.back().stop, way.walk};
    const auto same = std::find_if(stops.begin(), stops.end(),
                                   [&](const ServingStop& s) { return s.stop == serving.stop; });
    if (same == stops.end())
      stops.push_back(serving);
    else if (same->walk.isWalk() && !serving.walk.isWalk())
      same->walk = serving.walk;
  }
  return stops;
}
