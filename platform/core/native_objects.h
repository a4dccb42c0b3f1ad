// The native windows or contexts a backend made and still owns, found again
// by the pointer that the core was given for each.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace winlayer {

template <typename Object>
class NativeObjects {
public:
    Object* Add(std::unique_ptr<Object> object) {
        objects_.push_back(std::move(object));
        return objects_.back().get();
    }

    // Null for a pointer this backend did not give out, or gave out and destroyed.
    template <typename Handle>
    Object* Find(const Handle* handle) const {
        const std::size_t at = Position(handle);
        return at == objects_.size() ? nullptr : objects_[at].get();
    }

    // Takes the object out; null when there is none for the pointer.
    template <typename Handle>
    std::unique_ptr<Object> Take(const Handle* handle) {
        const std::size_t at = Position(handle);
        if (at == objects_.size()) return nullptr;
        std::unique_ptr<Object> taken = std::move(objects_[at]);
        objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(at));
        return taken;
    }

    bool empty() const { return objects_.empty(); }
    Object& newest() const { return *objects_.back(); }
    auto begin() const { return objects_.begin(); }
    auto end() const { return objects_.end(); }
    void clear() { objects_.clear(); }

private:
    // The object's index; size() when there is none.
    template <typename Handle>
    std::size_t Position(const Handle* handle) const {
        std::size_t at = 0;
        while (at < objects_.size() && (handle == nullptr || static_cast<const Handle*>(objects_[at].get()) != handle))
            ++at;
        return at;
    }

    std::vector<std::unique_ptr<Object>> objects_;
};

}  // namespace winlayer
