/*
 * Holds the built-in stages as constant data, one row for each obstacle: the stage number, x, y, z
 * and the pattern. StageRows picks out a stage by comparing the stage number of every row and
 * keeps the rows in the order found here, so the order inside a stage is part of its design, while
 * the "// stage" lines only help the eye. Each stage from 0 to 29 has at least one row, and the
 * fullest, stage 29, has seven. The including header declares the table extern, which gives this
 * const array the external linkage other files need to reach it.
 */
#include "play/StageTable.h"

#include "play/CObstacle.h"

using namespace ObstaclePattern;

// The row count is fixed by stageObstacleRows and must change with the rows. Too many rows do not
// compile, but too few do: the array fills up with zeroed rows, which count as extra obstacles of
// stage 0 at the origin. Identical rows are not duplicates to tidy away, as each makes an obstacle
// of its own: stage 5 is three equal Circuit rows, told apart by their place in the field. So
// moving a row matters too: in stage 18 Burst takes the first, third and fifth places and Circuit
// the others. A further stage also needs a higher stageCount.
const std::array<StageObstacle, stageObstacleRows> stageObstacleTable = {
    // stage 0
    StageObstacle{0, 0.0f, 0.0f, 0.0f, Shrink},
    // stage 1
    StageObstacle{1, 100.0f, 120.0f, 0.0f, Grow},
    StageObstacle{1, -100.0f, -120.0f, 0.0f, Shrink},
    // stage 2
    StageObstacle{2, -150.0f, 0.0f, 0.0f, Rise},
    StageObstacle{2, 0.0f, 0.0f, 0.0f, Sink},
    StageObstacle{2, 150.0f, 0.0f, 0.0f, Rise},
    StageObstacle{2, 300.0f, 0.0f, 0.0f, Sink},
    // stage 3
    StageObstacle{3, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{3, 0.0f, 150.0f, 0.0f, Shrink},
    StageObstacle{3, 0.0f, -150.0f, 0.0f, Grow},
    StageObstacle{3, 0.0f, 0.0f, 0.0f, Burst},
    // stage 4
    StageObstacle{4, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{4, -100.0f, 0.0f, 0.0f, Rise},
    StageObstacle{4, 100.0f, 0.0f, 0.0f, Sink},
    StageObstacle{4, 0.0f, 0.0f, 0.0f, Burst},
    // stage 5
    StageObstacle{5, 0.0f, 0.0f, 0.0f, Circuit},
    StageObstacle{5, 0.0f, 0.0f, 0.0f, Circuit},
    StageObstacle{5, 0.0f, 0.0f, 0.0f, Circuit},
    // stage 6
    StageObstacle{6, 0.0f, 0.0f, 0.0f, Hop},
    StageObstacle{6, 200.0f, 0.0f, 0.0f, Shrink},
    StageObstacle{6, -200.0f, 0.0f, 0.0f, Grow},
    // stage 7
    StageObstacle{7, 120.0f, 120.0f, 0.0f, Swing},
    StageObstacle{7, 180.0f, 180.0f, 0.0f, Swing},
    StageObstacle{7, -90.0f, -90.0f, 0.0f, Swing},
    StageObstacle{7, -30.0f, -30.0f, 0.0f, Swing},
    StageObstacle{7, 30.0f, 30.0f, 0.0f, Swing},
    // stage 8
    StageObstacle{8, 0.0f, 0.0f, 0.0f, Bounce},
    StageObstacle{8, 0.0f, 0.0f, 0.0f, Bounce},
    StageObstacle{8, 0.0f, 0.0f, 0.0f, Bounce},
    // stage 9
    StageObstacle{9, 0.0f, -300.0f, 0.0f, Fountain},
    // stage 10
    StageObstacle{10, 0.0f, 0.0f, 0.0f, Wander},
    StageObstacle{10, 0.0f, 0.0f, 0.0f, Wander},
    StageObstacle{10, 0.0f, 0.0f, 0.0f, Wander},
    StageObstacle{10, 0.0f, 0.0f, 0.0f, Wander},
    // stage 11
    StageObstacle{11, 0.0f, -100.0f, 0.0f, Hop},
    StageObstacle{11, 200.0f, 150.0f, 0.0f, Grow},
    StageObstacle{11, 200.0f, -150.0f, 0.0f, Grow},
    StageObstacle{11, -200.0f, -150.0f, 0.0f, Shrink},
    StageObstacle{11, -200.0f, 150.0f, 0.0f, Shrink},
    // stage 12
    StageObstacle{12, -200.0f, 0.0f, 0.0f, Hop},
    StageObstacle{12, 0.0f, 0.0f, 0.0f, Hop},
    StageObstacle{12, 200.0f, 0.0f, 0.0f, Hop},
    // stage 13
    StageObstacle{13, 200.0f, 0.0f, 0.0f, Hop},
    StageObstacle{13, 0.0f, 0.0f, 0.0f, Sink},
    StageObstacle{13, -200.0f, 0.0f, 0.0f, Rise},
    // stage 14
    StageObstacle{14, 0.0f, 250.0f, 0.0f, Swing},
    StageObstacle{14, 0.0f, -250.0f, 0.0f, Swing},
    StageObstacle{14, 100.0f, 0.0f, 0.0f, Swing},
    StageObstacle{14, -100.0f, 0.0f, 0.0f, Swing},
    // stage 15
    StageObstacle{15, 200.0f, 100.0f, 0.0f, Swing},
    StageObstacle{15, 0.0f, 150.0f, 0.0f, Swing},
    StageObstacle{15, -200.0f, 100.0f, 0.0f, Swing},
    StageObstacle{15, 200.0f, -100.0f, 0.0f, Swing},
    StageObstacle{15, 0.0f, -150.0f, 0.0f, Swing},
    StageObstacle{15, -200.0f, -100.0f, 0.0f, Swing},
    // stage 16
    StageObstacle{16, 0.0f, 0.0f, 0.0f, Circuit},
    StageObstacle{16, 0.0f, 0.0f, 0.0f, Circuit},
    StageObstacle{16, 0.0f, 0.0f, 0.0f, Circuit},
    StageObstacle{16, 0.0f, 0.0f, 0.0f, Circuit},
    StageObstacle{16, 0.0f, 0.0f, 0.0f, Circuit},
    StageObstacle{16, 0.0f, 0.0f, 0.0f, Circuit},
    // stage 17
    StageObstacle{17, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{17, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{17, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{17, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{17, 0.0f, 0.0f, 0.0f, Burst},
    // stage 18
    StageObstacle{18, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{18, 0.0f, 0.0f, 0.0f, Circuit},
    StageObstacle{18, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{18, 0.0f, 0.0f, 0.0f, Circuit},
    StageObstacle{18, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{18, 0.0f, 0.0f, 0.0f, Circuit},
    // stage 19
    StageObstacle{19, 0.0f, 0.0f, 0.0f, Circuit},
    StageObstacle{19, 0.0f, 0.0f, 0.0f, Circuit},
    StageObstacle{19, 0.0f, 0.0f, 0.0f, Grow},
    StageObstacle{19, 0.0f, 0.0f, 0.0f, Circuit},
    StageObstacle{19, 0.0f, 0.0f, 0.0f, Circuit},
    // stage 20
    StageObstacle{20, 0.0f, 0.0f, 0.0f, Circuit},
    StageObstacle{20, 0.0f, 0.0f, 0.0f, Rise},
    StageObstacle{20, 0.0f, 0.0f, 0.0f, Circuit},
    StageObstacle{20, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{20, 0.0f, 0.0f, 0.0f, Circuit},
    // stage 21
    StageObstacle{21, -150.0f, -300.0f, 0.0f, Fountain},
    StageObstacle{21, 150.0f, -300.0f, 0.0f, Fountain},
    // stage 22
    StageObstacle{22, -250.0f, 0.0f, 0.0f, Swing},
    StageObstacle{22, 250.0f, 0.0f, 0.0f, Swing},
    StageObstacle{22, 0.0f, -250.0f, 0.0f, Swing},
    StageObstacle{22, 0.0f, 250.0f, 0.0f, Swing},
    StageObstacle{22, 0.0f, 0.0f, 0.0f, Grow},
    // stage 23
    StageObstacle{23, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{23, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{23, 0.0f, 0.0f, 0.0f, Hop},
    StageObstacle{23, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{23, 0.0f, 0.0f, 0.0f, Burst},
    // stage 24
    StageObstacle{24, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{24, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{24, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{24, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{24, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{24, 0.0f, 0.0f, 0.0f, Grow},
    // stage 25
    StageObstacle{25, -250.0f, 0.0f, 0.0f, Sink},
    StageObstacle{25, 0.0f, 0.0f, 0.0f, Rise},
    StageObstacle{25, 200.0f, 0.0f, 0.0f, Shrink},
    StageObstacle{25, 0.0f, 0.0f, 0.0f, Wander},
    // stage 26
    StageObstacle{26, 0.0f, 0.0f, 0.0f, Wander},
    StageObstacle{26, 0.0f, 0.0f, 0.0f, Wander},
    StageObstacle{26, 0.0f, 0.0f, 0.0f, Wander},
    StageObstacle{26, 0.0f, 0.0f, 0.0f, Wander},
    StageObstacle{26, 0.0f, 0.0f, 0.0f, Wander},
    StageObstacle{26, 0.0f, 0.0f, 0.0f, Wander},
    // stage 27
    StageObstacle{27, 0.0f, 0.0f, 0.0f, Bounce},
    StageObstacle{27, 0.0f, 0.0f, 0.0f, Bounce},
    StageObstacle{27, 0.0f, 0.0f, 0.0f, Bounce},
    StageObstacle{27, 0.0f, 0.0f, 0.0f, Bounce},
    StageObstacle{27, 0.0f, 0.0f, 0.0f, Bounce},
    // stage 28
    StageObstacle{28, 0.0f, 0.0f, 0.0f, Wander},
    StageObstacle{28, 0.0f, 0.0f, 0.0f, Wander},
    StageObstacle{28, 0.0f, 0.0f, 0.0f, Bounce},
    StageObstacle{28, 0.0f, 0.0f, 0.0f, Bounce},
    StageObstacle{28, 0.0f, -300.0f, 0.0f, Hop},
    // stage 29
    StageObstacle{29, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{29, 0.0f, 0.0f, 0.0f, Circuit},
    StageObstacle{29, 0.0f, 0.0f, 0.0f, Circuit},
    StageObstacle{29, 0.0f, 0.0f, 0.0f, Circuit},
    StageObstacle{29, 0.0f, 0.0f, 0.0f, Burst},
    StageObstacle{29, 0.0f, 0.0f, 0.0f, Bounce},
    StageObstacle{29, 0.0f, 0.0f, 0.0f, Wander},
};
