#pragma once

// Random misspellings for the search's tests.

#include <QRandomGenerator>
#include <QString>

#include <utility>

namespace misspelling {

// One random edit of a word: a letter of `letters` inserted or put in place
// of one, a letter deleted, or a letter swapped with the next (which changes
// nothing at the last letter).
// REQUIRES: !word.isEmpty().
inline QString edited(QString word, const QString& letters, QRandomGenerator& random) {
  const auto at = static_cast<qsizetype>(random.bounded(static_cast<int>(word.size())));
  const QChar letter = letters[random.bounded(static_cast<int>(letters.size()))];
  switch (random.bounded(4)) {
    case 0:
      word.insert(at, letter);
      break;
    case 1:
      word.remove(at, 1);
      break;
    case 2:
      word[at] = letter;
      break;
    default:
      if (at + 1 < word.size())
        std::swap(word[at], word[at + 1]);
      break;
  }
  return word;
}

}  // namespace misspelling
