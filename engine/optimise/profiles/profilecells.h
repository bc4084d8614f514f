#pragma once
// How a module profile serves the run and the tables from its own candidate: the shared key made
// into the module's (its loops' values in place of their positions), computed through the
// module's evaluation, and from that the row's keys or its cells. A profile gives
//   Key keyOf(const CandidateSpace&, const CandidateKey&) const;
//   Evaluation evaluate(const CandidateSpace&, const Key&) const;
//   RowKeys keys(const Evaluation&, core::Precision) const;
//   std::string_view cellText(const CandidateStore&, const Key&, const Evaluation&, int column,
//                             char* buffer) const;
// all called directly, so that the run pays one virtual call per candidate.

#include "engine/optimise/profiles/moduleprofile.h"

#include <new>
#include <string_view>

namespace sp::optimise {

template <class Profile>
bool profileRowKeys(const Profile& profile, const CandidateSpace& space, const CandidateKey& key,
                    core::Precision precision, RowKeys& keys) {
    const typename Profile::Evaluation e = profile.evaluate(space, profile.keyOf(space, key));
    if (!e.passed)
        return false;
    keys = profile.keys(e, precision);
    return true;
}

template <class Profile> class ProfileCells final : public ModuleCells {
public:
    ProfileCells(const Profile& profile, const CandidateStore& store) : m_profile(profile), m_store(store) {}

    bool load(const CandidateKey& key) override {
        m_key = m_profile.keyOf(m_store.space(), key);
        m_evaluation = m_profile.evaluate(m_store.space(), m_key);
        return m_evaluation.exchanged;
    }
    std::string_view cell(int column, char* buffer) const override {
        return m_profile.cellText(m_store, m_key, m_evaluation, column, buffer);
    }

private:
    const Profile& m_profile;
    const CandidateStore& m_store;
    typename Profile::Key m_key;
    typename Profile::Evaluation m_evaluation;
};

template <class Profile>
ModuleCells* profileCells(const Profile& profile, const CandidateStore& store, ModuleCellsRoom& room) {
    static_assert(sizeof(ProfileCells<Profile>) <= sizeof room.bytes);
    static_assert(alignof(ProfileCells<Profile>) <= alignof(ModuleCellsRoom));
    return new (room.bytes) ProfileCells<Profile>(profile, store);
}

} // namespace sp::optimise
