// LIST: the engine's list of values or pointers (a CList with block size 10).
#pragma once

#include "mfc/c_list.h"

template <class T> class LIST : public CList<T, const T&> {
public:
    LIST() : CList<T, const T&>(10) {}
    LIST(const LIST& other) : CList<T, const T&>(10) { this->AddTail(&other); }
    LIST& operator=(const LIST& other) {
        if (this != &other) {
            this->RemoveAll();
            this->AddTail(&other);
        }
        return *this;
    }
    ~LIST() override = default;

    // Counted from the head. Past the count: assertion in debug builds, std::out_of_range
    // otherwise (several callers index lists that data may leave short).
    T& operator[](unsigned index) { return this->GetAt(Checked(index)); }
    const T& operator[](unsigned index) const { return this->GetAt(Checked(index)); }

private:
    POSITION Checked(unsigned index) const {
        if (index >= static_cast<unsigned>(this->GetCount())) mfc::IndexFailure("LIST index out of range");
        return this->FindIndex(static_cast<int>(index));
    }
};
