// TutorialDatabase: the scripted tutorials of the levels that carry one (assets/
// tutorials.json): for each level, by its stable name, the swipes to make in order, each
// on one car (its index in the level's car list) in one screen direction.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/data_issue.h"

class LevelDatabase;
struct Level;

class TutorialInfo {
 public:
  // The direction in which the finger must move on screen.
  enum class SwipeDirection { Left = 0, Top = 1, Right = 2, Down = 3 };

  struct TutorialStep {
    int carId = 0;  // index in the spawner's list of cars (the level's placement order)
    SwipeDirection direction = SwipeDirection::Top;
    int CarId() const { return carId; }
    SwipeDirection Direction() const { return direction; }
  };

  std::string level;  // the level's stable name
  std::vector<TutorialStep> steps;

  const std::string& Level() const { return level; }
  int StepsCount() const { return static_cast<int>(steps.size()); }
  const TutorialStep& GetStep(int index) const { return steps[static_cast<std::size_t>(index)]; }
};

const char* ToString(TutorialInfo::SwipeDirection direction);

class TutorialDatabase {
 public:
  static constexpr const char* kFileName = "tutorials.json";

  std::vector<TutorialInfo> tutorials;

  // The first tutorial of `level` (matched by name), or null.
  const TutorialInfo* GetTutorial(const ::Level& level) const;

  struct LoadResult {
    std::unique_ptr<TutorialDatabase> database = std::make_unique<TutorialDatabase>();
    std::vector<Korvane::DataIssue> issues;
    bool parsed = false;
  };
  // Parses the asset text. A tutorial is left out (with an error) when its level is not
  // named, is not in `levels` (when given), has no steps, or a step names a direction
  // that does not exist or a car the level does not have. A later tutorial for a level
  // that already has one is never used and is reported.
  static LoadResult Parse(std::string_view text, const std::string& fileName, const LevelDatabase* levels);
  // Reads the file and logs each issue as "[Tutorial]: FILE:LINE: field: what"; a missing
  // file or one that is not JSON gives no tutorials; the file stays as it is.
  static std::unique_ptr<TutorialDatabase> ReadFile(const std::string& path, const LevelDatabase* levels);
};
