// The six preloader editions and their two lineages.
#pragma once

namespace edition {

enum class EditionId { PortugueseA, TurkishA, EnglishA, PortugueseB, EnglishB, EnglishB2 };

// Lineage A: md5 version tables, names library, one-page creation; lineage B: version list,
// ZIP configuration pack, two-step creation.
enum class Lineage { A, B };

inline Lineage lineageOf(EditionId id) {
    return id == EditionId::PortugueseB || id == EditionId::EnglishB || id == EditionId::EnglishB2 ? Lineage::B
                                                                                                  : Lineage::A;
}

}  // namespace edition
