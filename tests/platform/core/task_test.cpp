// Staged tasks: waits in scaled and real time, conditions, children, and ending with the owner.
#include <gtest/gtest.h>

#include "platform/runtime/task.h"
#include "platform/scene/world.h"

namespace furrow::test {
namespace {

struct Runner : Component {
  std::vector<std::string>* log = nullptr;
};

Task WaitThenMark(std::vector<std::string>& log, float seconds, std::string mark) {
  co_await WaitForSeconds(seconds);
  log.push_back(mark);
}

Task Child(std::vector<std::string>& log) {
  log.push_back("child start");
  co_await NextFrame();
  log.push_back("child end");
}

Task Parent(std::vector<std::string>& log) {
  log.push_back("parent start");
  co_await Child(log);
  log.push_back("parent end");
}

TEST(StagedTasks, WaitForSecondsFollowsScaledTimeAndStandsStillWhilePaused) {
  World world;
  std::vector<std::string> log;
  Runner& r = world.CreateObject("r").AddComponent<Runner>();
  r.StartTask(WaitThenMark(log, 0.5f, "done"));
  world.clock().timeScale = 0;
  for (int i = 0; i < 600; ++i) world.RunFrame(0.02f);  // 12 s of real time, paused
  EXPECT_TRUE(log.empty());
  world.clock().timeScale = 1;
  for (int i = 0; i < 24; ++i) world.RunFrame(0.02f);
  EXPECT_TRUE(log.empty());  // 0.48 s
  world.RunFrame(0.02f);
  EXPECT_EQ(log, std::vector<std::string>{"done"});
}

TEST(StagedTasks, RealTimeWaitsRunWhilePaused) {
  World world;
  bool done = false;
  Runner& r = world.CreateObject("r").AddComponent<Runner>();
  r.StartTask([](bool& flag) -> Task {
    co_await WaitForSecondsRealtime(0.1f);
    flag = true;
  }(done));
  world.clock().timeScale = 0;
  for (int i = 0; i < 6 && !done; ++i) world.RunFrame(0.02f);
  EXPECT_TRUE(done);
}

TEST(StagedTasks, WaitUntilAndChildTasksResumeInOrder) {
  World world;
  std::vector<std::string> log;
  bool gate = false;
  Runner& r = world.CreateObject("r").AddComponent<Runner>();
  r.StartTask(Parent(log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));  // runs at once to its first wait
  world.RunFrame(0.02f);
  EXPECT_EQ(log.back(), "parent end");  // the child's end hands straight back to the parent
  r.StartTask([](bool& g, std::vector<std::string>& l) -> Task {
    co_await WaitUntil([&g] { return g; });
    l.push_back("gate open");
  }(gate, log));
  world.RunFrame(0.02f);
  EXPECT_NE(log.back(), "gate open");
  gate = true;
  world.RunFrame(0.02f);
  EXPECT_EQ(log.back(), "gate open");
  EXPECT_EQ(world.tasks().size(), 0u);
}

TEST(StagedTasks, TasksEndWithTheirObject) {
  struct Guard {
    int* alive;
    ~Guard() { --*alive; }
  };
  World world;
  int alive = 0;
  bool resumed = false;
  Runner& r = world.CreateObject("r").AddComponent<Runner>();
  auto body = [](int& a, bool& res) -> Task {
    ++a;
    Guard g{&a};
    co_await WaitForSeconds(1.0f);
    res = true;
  };
  r.StartTask(body(alive, resumed));
  std::vector<std::string> parent_log;
  r.StartTask(Parent(parent_log));  // a parent waiting on a child
  EXPECT_EQ(alive, 1);
  world.Destroy(r.sceneObject());
  world.RunFrame(0.02f);
  EXPECT_EQ(alive, 0);  // the frame was destroyed, its locals with it
  EXPECT_EQ(world.tasks().size(), 0u);
  for (int i = 0; i < 100; ++i) world.RunFrame(0.02f);
  EXPECT_FALSE(resumed);
}

TEST(StagedTasks, ATaskMayStopItsOwnersTasksIncludingItself) {
  World world;
  std::vector<std::string> log;
  Runner& r = world.CreateObject("r").AddComponent<Runner>();
  r.StartTask(WaitThenMark(log, 0.1f, "sibling"));
  r.StartTask([](Runner& self, std::vector<std::string>& l) -> Task {
    co_await NextFrame();
    l.push_back("stopping");
    self.StopAllTasks();  // ends the sibling now, and this task at its next wait
    co_await NextFrame();
    l.push_back("after stop");
  }(r, log));
  Runner& other = world.CreateObject("other").AddComponent<Runner>();
  other.StartTask([](Runner& self, std::vector<std::string>& l) -> Task {
    l.push_back("first run stops");
    self.StopAllTasks();  // from inside its very first run, before it was even kept
    co_await NextFrame();
    l.push_back("never");
  }(other, log));
  for (int i = 0; i < 20; ++i) world.RunFrame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"first run stops", "stopping"}));
  EXPECT_EQ(world.tasks().size(), 0u);
}

TEST(StagedTasks, DeactivatingTheObjectEndsItsTasks) {
  World world;
  std::vector<std::string> log;
  Runner& r = world.CreateObject("r").AddComponent<Runner>();
  r.StartTask(WaitThenMark(log, 0.1f, "late"));
  r.sceneObject().SetActive(false);
  for (int i = 0; i < 20; ++i) world.RunFrame(0.02f);
  r.sceneObject().SetActive(true);
  for (int i = 0; i < 20; ++i) world.RunFrame(0.02f);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace furrow::test
