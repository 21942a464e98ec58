#pragma once

#include <QString>

#include <map>
#include <memory>
#include <mutex>

// How our vision layer holds the models it reads from files (dlib's landmark model, OpenCV's cascades).
// Each file is loaded lazily, on the first request for it from any thread, and at most once per process;
// every later request gets the same shared, read-only model, or the same failure. A file that is missing
// or unreadable at its first request stays failed until the program restarts: a broken installation
// costs one attempt rather than one per photo, and the start-up check and the requests agree.
//
// A model whose use writes scratch state (a cascade classifier, a dlib scanner) is used through a
// working copy per thread made from the shared model (`perThread`), freed when its thread ends; nothing
// is borrowed or given back by hand.
//
// Thread contract: `Files::get` and `perThread` may be called from any number of threads at once.
namespace VisionModel {

template <class Model> struct Loaded {
    std::shared_ptr<const Model> model; // set when the file was loaded
    QString problem; // on failure, the finished message of loaders that word one (else empty)
};

// The models of one kind, by file path.
template <class Model> class Files {
public:
    using Loader = Loaded<Model> (*)(const QString &path);

    explicit Files(Loader load)
        : m_load(load)
    {
    }

    // The model at `path`: loaded by the first request for the path (later requests wait for it),
    // then remembered, success or failure alike.
    Loaded<Model> get(const QString &path) const
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_loaded.find(path);
        if (found != m_loaded.end())
            return found->second;
        return m_loaded.emplace(path, m_load(path)).first->second;
    }

private:
    const Loader m_load;
    mutable std::mutex m_mutex;
    mutable std::map<QString, Loaded<Model>> m_loaded;
};

// The calling thread's working copy of `model`, made by `make` on the thread's first use of it. The
// shared model must outlive every thread that uses it (models are kept for the whole process).
template <class Working, class Model>
Working &perThread(const std::shared_ptr<const Model> &model, Working (*make)(const Model &))
{
    thread_local std::map<const Model *, std::unique_ptr<Working>> copies;
    std::unique_ptr<Working> &copy = copies[model.get()];
    if (!copy)
        copy = std::make_unique<Working>(make(*model));
    return *copy;
}

} // namespace VisionModel
