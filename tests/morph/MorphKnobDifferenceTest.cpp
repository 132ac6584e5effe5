// When a stored corner (B, C or D) counts as different from the knobs: the live value must differ by more than
// 1e-4 x max (1, |stored value|), so large values get a proportional margin and small ones 1e-4.

#include "support/ProcessorHarness.h"

#include "engine/morph/MorphCornerValues.h"

namespace solvantrix
{
using namespace solvantrix::testing;

TEST (MorphKnobDifference, TheMarginIsOneTenThousandthOfTheStoredValueAndAtLeastOfOne)
{
    struct Case
    {
        int corner; // B, C or D: each is compared
        const char* id;
        float stored, live;
        bool differs;
    };
    const Case cases[]{
        { 1, "syn.flt.cutoff", 1000.0f, 1000.0f, false },
        { 2, "syn.flt.cutoff", 1000.0f, 1000.06f, false }, // margin 0.1
        { 1, "syn.flt.cutoff", 1000.0f, 1000.15f, true },
        { 2, "syn.flt.cutoff", 1000.0f, 999.85f, true },
        { 3, "syn.fx.chorus.rate", 0.5f, 0.50006f, false }, // margin 1e-4, not 0.5e-4
        { 3, "syn.fx.chorus.rate", 0.5f, 0.50015f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "corner " << c.corner << " " << c.id << " " << c.live);
        SolvantrixAudioProcessor processor{ false };
        auto& tree = processor.getParameterTree();
        MorphCorners corners;
        corners.setCorner (c.corner, { { c.id, c.stored }, { "no.such.id", 1.0e6f } });
        setParameter (processor, c.id, c.live);
        EXPECT_EQ (morphCornersDifferFromKnobs (corners, tree), c.differs);
    }
}

} // namespace solvantrix
