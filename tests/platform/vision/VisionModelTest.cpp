/*
 * Checks how model files are loaded and shared between threads, with plain integers standing for
 * models. The loader counts its calls and consults a set of installed paths, so a test can tell a
 * fresh load from a remembered answer. A second test checks that threads get separate working
 * copies of a shared model.
 */
#include "platform/vision/VisionModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <vector>

namespace {

// Atomic because the loader may run on several request threads at once.
std::atomic<int> loads { 0 };
std::set<QString> installed; // changed only while no request runs

// A "model" holding its path's length; a path is loadable while it is installed.
VisionModel::Loaded<int> loadLength(const QString &path)
{
    ++loads;
    std::this_thread::sleep_for(std::chrono::milliseconds(5)); // first requests overlap
    if (!installed.contains(path))
        return { nullptr, QStringLiteral("找不到：") + path };
    return { std::make_shared<const int>(int(path.size())), {} };
}

int copyOf(const int &model)
{
    return model;
}

} // namespace

TEST(VisionModel, EachFileLoadsOnceForAllThreadsAndAFailureIsRemembered)
{
    const VisionModel::Files<int> files(&loadLength);
    installed = { QStringLiteral("a.dat"), QStringLiteral("long/b.dat") };
    const struct {
        const char *path;
        bool loaded;
    } cases[] = { { "a.dat", true }, { "long/b.dat", true }, { "absent.dat", false } };
    for (const auto &c : cases) {
        const QString path = QString::fromLatin1(c.path);
        // The count is per path, so it starts again before the eight requests for the next one.
        loads = 0;
        std::vector<std::future<VisionModel::Loaded<int>>> requests;
        for (int i = 0; i < 8; ++i)
            requests.push_back(std::async(std::launch::async, [&] { return files.get(path); }));
        std::set<const int *> models;
        for (auto &request : requests) {
            const VisionModel::Loaded<int> loaded = request.get();
            // A failed load inserts a null pointer, so eight failures also leave exactly one
            // entry.
            models.insert(loaded.model.get());
            EXPECT_EQ(loaded.model != nullptr, c.loaded) << c.path;
            EXPECT_EQ(loaded.problem.isEmpty(), c.loaded) << c.path;
        }
        EXPECT_EQ(loads, 1) << c.path;
        EXPECT_EQ(models.size(), 1u) << c.path; // one shared model, or the same failure
    }

    // A file installed after its first request stays failed, without a second attempt.
    loads = 0;
    // The loader would now succeed, so the unchanged problem text and a count of 0 show that it
    // was not asked again.
    installed.insert(QStringLiteral("absent.dat"));
    const VisionModel::Loaded<int> later = files.get(QStringLiteral("absent.dat"));
    EXPECT_FALSE(later.model);
    EXPECT_EQ(later.problem, QStringLiteral("找不到：absent.dat"));
    EXPECT_EQ(loads, 0);
}

TEST(VisionModel, EachThreadWorksOnItsOwnCopyOfEachModel)
{
    const auto first = std::make_shared<const int>(7);
    const auto second = std::make_shared<const int>(9);
    // A reference to this thread's stored copy, which is why the write below shows up in later
    // calls.
    int &mine = VisionModel::perThread(first, &copyOf);
    EXPECT_EQ(mine, 7);
    mine = 70; // scratch state stays with this thread's copy
    EXPECT_EQ(&VisionModel::perThread(first, &copyOf), &mine);
    EXPECT_EQ(VisionModel::perThread(first, &copyOf), 70);
    EXPECT_EQ(VisionModel::perThread(second, &copyOf), 9);
    EXPECT_EQ(*first, 7);

    // The new thread starts from the shared model's 7, not from the 70 written in this thread's
    // copy.
    const int other
        = std::async(std::launch::async, [&] { return VisionModel::perThread(first, &copyOf); }).get();
    EXPECT_EQ(other, 7);
}
