// SPDX-License-Identifier: MIT
#include "core/scene/FishScene.h"
#include "support/SyntheticAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fish {
namespace {

using test::FrameColour;
using test::kBackgroundColours;
using test::kBubbleColour;

// Counts what the scene asks of its platform.
struct Recorder final : SceneOutput {
    int shown = 0;                // frames shown so far
    std::vector<int> soundFrames; // the frame (1-based) of each "BUBBLES" request
    std::vector<std::string> sounds;
    std::vector<std::int32_t> tickerXs;
    std::vector<Rect> lastChanged;

    void PlaySound(std::string_view name) override
    {
        sounds.emplace_back(name);
        // A sound is requested while the frame is being made, before ShowScene counts it, so the
        // frame in progress has the number shown + 1.
        soundFrames.push_back(shown + 1);
    }
    void ShowScene(const Bitmap&, std::span<const Rect> changed) override
    {
        ++shown;
        // Copied because the span only refers to the scene's rectangles and must not be kept after
        // the call.
        lastChanged.assign(changed.begin(), changed.end());
    }
    void ShowTicker(std::int32_t x) override { tickerXs.push_back(x); }
};

// Everything that can be switched is on and there is no message, so the scene has the full height
// unless a test sets one.
Parametertype Settings(std::uint8_t speed = 2)
{
    Parametertype p;
    p.Speed = speed;
    p.EnableSound = p.ShowBubbles = p.ShowSubmarine = p.ShowDiver = true;
    return p;
}

// Gives each test its own scene on made-up images. The scene is built from the assets and later
// points to the host, so the assets are declared before it.
class SceneTest : public ::testing::Test {
protected:
    AssetCatalog assets = test::SyntheticAssets();
    FishScene scene{assets};
    Recorder host;

    // A state of 0 is the mark for "nothing drawn yet": tests that later find another state know
    // that a random number was taken.
    void SetUp() override { scene.Random().SeedRandomWith(0); }

    std::uint32_t RandomState() const { return scene.Random().RandomState(); }
    void SeedRandomWith(std::uint32_t seed) { scene.Random().SeedRandomWith(seed); }

    // Prepares the scene, connects the recorder and then starts it, in that order, so the recorder
    // is in place for anything the start asks for. A test can call it again to begin anew with
    // other settings; the random state is left as it is.
    void Start(const Parametertype& p, std::int32_t width = 800, std::int32_t height = 600,
               std::optional<Bitmap> custom = std::nullopt, std::int32_t messageWidth = 0)
    {
        scene.PrepareScene(p, width, height, std::move(custom), messageWidth);
        scene.SetOutput(&host);
        scene.StartScene();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            scene.DrawFrame();
    }

    // Which image of strip `strip` shows at the sprite's centre, or -1.
    int ImageAt(const Spritetype& s, const ImageStrip& strip, int stripNumber) const
    {
        // The made-up images have one colour per image, so the pixel at the centre tells which one
        // was drawn. The sprite's centre must lie inside the scene.
        const Pixel p = scene.SceneBmp().At(s.X + strip.Width() / 2, s.Y + strip.Height() / 2);
        for (int k = 0; k < strip.Count(); ++k)
            if (p == FrameColour(stripNumber, k))
                return k;
        return -1;
    }
};

TEST_F(SceneTest, StartPositions)
{
    struct Case {
        std::string message;
        std::int32_t sceneHeight;
    };
    // A message takes a strip of 25 lines off the scene: 600 becomes 575.
    for (const Case& c : {Case{"", 600}, Case{"Hello", 575}}) {
        Parametertype p = Settings();
        p.Message = c.message;
        Start(p);
        EXPECT_EQ(scene.SceneHeight(), c.sceneHeight);
        EXPECT_EQ(scene.SceneBmp().Height(), c.sceneHeight);
        EXPECT_EQ(scene.BgPic().Height(), c.sceneHeight);
        EXPECT_EQ(scene.BgPic().Width(), 800);
        // This local name hides the fixture's Start for the rest of the block, so the call that
        // starts the scene has to come before it.
        struct Start {
            const Spritetype& sprite;
            std::int32_t x, y, kind;
        };
        // Sprites that enter from the side wait just outside the scene: Fish1 is 177 wide and
        // starts at -177, the submarine is 122 wide and starts at 800 + 122 = 922. Its y is half
        // the height by whole-number division, so 287 for 575.
        const Start expected[] = {
            {scene.Fish1(), -177, 0, 0},   {scene.Fish2(), 879, 65, 1},
            {scene.Fish3(), -66, 130, 0},  {scene.Fish4(), 1001, 195, 1},
            {scene.Fish5(), -100, 260, 0}, {scene.Fish6(), 945, 325, 1},
            {scene.Fish7(), 64, 325, 0},   {scene.Fish8(), 885, 390, 1},
            {scene.Fish9(), -74, 455, 4},  {scene.Fish10(), 100, -39, 2},
            {scene.Fish11(), 700, -40, 3}, {scene.Sub(), 922, c.sceneHeight / 2, 4},
            {scene.Diver(), -126, 0, 5},
        };
        for (const Start& e : expected) {
            EXPECT_EQ(e.sprite.X, e.x);
            EXPECT_EQ(e.sprite.Y, e.y);
            EXPECT_EQ(e.sprite.Kind, e.kind);
            EXPECT_EQ(e.sprite.Frame, 0.0);
        }
        EXPECT_EQ(scene.BubbleX(), 100);
        // The bubble is 178 high and starts its own height below the scene: at 778, or 753 with a
        // message.
        EXPECT_EQ(scene.BubbleY(), c.sceneHeight + 178);
        EXPECT_EQ(scene.TickerX(), 800);
    }
}

TEST_F(SceneTest, WrapRulesOfOneFishStep)
{
    struct Case {
        const char* what;
        int fish;
        std::int32_t kind, speed, x, y;
        std::int32_t wantX, wantY;
        bool draws; // takes a lane from the generator (65 from state 0)
    };
    // Fish 2 is 79 wide: from -78 a step of 1 gives -79, whose right edge is exactly 0, and it
    // stays; from -79 it gives -80, and the fish restarts at 800 + 79 = 879. Fish 10 is 25 wide,
    // so at 775 it just fits and at 776 it goes to column 0.
    const Case cases[] = {
        {"right, 801 > 800 restarts at -W", 1, 0, 2, 799, 0, -177, 65, true},
        {"right, exactly 800 stays", 1, 0, 1, 799, 0, 800, 0, false},
        {"right, from 800 restarts", 1, 0, 1, 800, 0, -177, 65, true},
        {"left, x + W exactly 0 stays", 2, 1, 1, -78, 65, -79, 65, false},
        {"left, x + W = -1 restarts a frame width out", 2, 1, 1, -79, 65, 879, 65, true},
        {"down, leaving the bottom moves one column on", 10, 2, 2, 100, 599, 200, -39, false},
        {"down, exactly the scene height stays", 10, 2, 2, 100, 598, 100, 600, false},
        {"down, the column past the edge goes to 0", 10, 2, 2, 700, 600, 0, -39, false},
        {"down, past the edge goes to 0 without a restart", 10, 2, 2, 776, 0, 0, 2, false},
        {"down, x + W exactly the width stays", 10, 2, 2, 775, 0, 775, 2, false},
        {"down-left, bottom restart keeps x moving", 11, 3, 2, 700, 599, 698, -40, false},
        {"down-left, left restart keeps y moving", 11, 3, 2, -52, 0, 853, 2, false},
        {"down-left, exactly -W stays", 11, 3, 2, -51, 0, -53, 2, false},
        {"up-right, top restart below the scene", 9, 4, 2, 10, -85, 12, 686, false},
        {"up-right, exactly -H stays", 9, 4, 2, 10, -84, 12, -86, false},
        {"up-right, right restart at -W", 9, 4, 2, 799, 100, -74, 98, false},
        {"an unknown code does not move", 1, 7, 2, 5, 6, 5, 6, false},
    };
    for (const Case& c : cases) {
        Start(Settings(std::uint8_t(c.speed)));
        // Set back for each case, because an earlier case that drew a lane leaves another state
        // behind, and the check below would take that for a new draw.
        SeedRandomWith(0);
        Spritetype s{c.x, c.y, 0.0, c.kind};
        scene.MoveFish(s, assets.FishStrip(c.fish), 1);
        EXPECT_EQ(s.X, c.wantX) << c.what;
        EXPECT_EQ(s.Y, c.wantY) << c.what;
        EXPECT_EQ(RandomState() != 0, c.draws) << c.what;
    }
}

TEST_F(SceneTest, MultiplierScalesTheFishStep)
{
    // Speed 3 times multiplier 2 moves the fish by 6.
    Start(Settings(3));
    Spritetype s{0, 100, 0.0, 0};
    scene.MoveFish(s, assets.FImgList1, 2);
    EXPECT_EQ(s.X, 6);
}

TEST_F(SceneTest, Fish1RunsAcrossInStepsOfTwo)
{
    Start(Settings(2));
    // A copy is moved, so the scene's own fish stays where it started.
    Spritetype fish1 = scene.Fish1();
    std::vector<std::int32_t> xs;
    for (int i = 0; i < 489; ++i) {
        scene.MoveFish(fish1, assets.FImgList1, 1);
        xs.push_back(fish1.X);
        // After n steps x is -177 + 2n: 799 after 488 steps, and 801 after 489, which is past the
        // edge. The index starts at 0, so that last step is i = 488, and only it takes the new
        // lane at 65.
        ASSERT_EQ(fish1.Y, i < 488 ? 0 : 65) << "step " << i;
    }
    EXPECT_EQ(xs.front(), -175);
    EXPECT_EQ(xs[487], 799);
    EXPECT_EQ(xs[488], -177); // 801 > 800
}

TEST_F(SceneTest, Fish10FallsInColumnsAHundredApart)
{
    Start(Settings(2));
    Spritetype fish10 = scene.Fish10();
    std::vector<std::int32_t> columns{fish10.X};
    // A column takes 320 steps, from -39 to 601. The 3300 steps thus hold ten changes, which with
    // the first column make the eleven entries expected below.
    for (int i = 0; i < 3300; ++i) {
        scene.MoveFish(fish10, assets.FImgList10, 1);
        if (fish10.X != columns.back()) {
            columns.push_back(fish10.X);
            EXPECT_EQ(fish10.Y, -39);
        }
    }
    EXPECT_EQ(columns,
              (std::vector<std::int32_t>{100, 200, 300, 400, 500, 600, 700, 0, 100, 200, 300}));
}

TEST_F(SceneTest, Fish11And9RestartEachEdgeOnItsOwn)
{
    Start(Settings(2));
    // Fish11 from (700, -40): leaves the bottom at step 321, the left edge at step 377.
    Spritetype fish11 = scene.Fish11();
    for (int i = 1; i <= 377; ++i) {
        scene.MoveFish(fish11, assets.FImgList11, 1);
        if (i == 321) {
            EXPECT_EQ(fish11.X, 58);
            EXPECT_EQ(fish11.Y, -40);
        }
    }
    // The left edge sends the fish back to 853 but leaves y alone: 56 steps after the bottom
    // restart it is at -40 + 112 = 72.
    EXPECT_EQ(fish11.X, 853);
    EXPECT_EQ(fish11.Y, 72);

    // Fish9 from (-74, 455): leaves the top at step 271, the right edge at step 438.
    Spritetype fish9 = scene.Fish9();
    for (int i = 1; i <= 438; ++i) {
        scene.MoveFish(fish9, assets.FImgList9, 1);
        if (i == 271) {
            EXPECT_EQ(fish9.X, 468);
            EXPECT_EQ(fish9.Y, 686);
        }
    }
    // The same on the other axes: x goes back to -74, while y has risen 167 steps from 686 and
    // stands at 352.
    EXPECT_EQ(fish9.X, -74);
    EXPECT_EQ(fish9.Y, 352);
    EXPECT_EQ(RandomState(), 0u); // neither ever draws a lane
}

TEST_F(SceneTest, FishShowTheirImagesInTheTableOrder)
{
    Start(Settings(0)); // standing still, so the picture is always where the record says
    struct Case {
        int fish;
        Spritetype sprite;
        std::string expected; // images shown, step by step, from the window's start
    };
    // Image 0 is shown for five steps from the start, but for six once the strip has come round.
    // The strings pin down this uneven rhythm, so a change to how the frame number advances shows
    // up here.
    std::vector<Case> cases = {
        {3,
         {300, 100, 0.0, 0},
         "00000"
         "11111"
         "000000"
         "11111"
         "000000"},
        {1,
         {300, 300, 0.0, 0},
         "00000"
         "11111"
         "2222"
         "000000"
         "11111"
         "2222"},
        {7,
         {300, 500, 0.0, 0},
         "00000"
         "11111"
         "2222"
         "33333"
         "44444"
         "55555"
         "66666"
         "000000"},
    };
    for (Case& c : cases) {
        std::string shown;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            // Painted over first, so the pixel read below comes from this step's image and not
            // from one left by the step before.
            scene.DrawBackground();
            scene.MoveFish(c.sprite, assets.FishStrip(c.fish), 1);
            // Works for image numbers of one digit. The -1 for no match becomes the character
            // before '0', which no expected string contains.
            shown += char('0' + ImageAt(c.sprite, assets.FishStrip(c.fish), c.fish));
        }
        EXPECT_EQ(shown, c.expected) << "fish " << c.fish;
    }
}

TEST_F(SceneTest, SubmarineAndDiverShowEveryImageFromTheFirst)
{
    Start(Settings(0));
    Spritetype subSprite{300, 100, 0.0, 4};
    Spritetype diverSprite{300, 300, 0.0, 5};
    std::string sub;
    std::string diver;
    // Unlike the fish, these two change image at each step. Seven steps take the submarine's two
    // images round three times and the diver's three images twice.
    for (int i = 0; i < 7; ++i) {
        scene.MoveDiverSub(subSprite, assets.SubImgList);
        sub += char('0' + ImageAt(subSprite, assets.SubImgList, 12));
        scene.MoveDiverSub(diverSprite, assets.DiverImgList);
        diver += char('0' + ImageAt(diverSprite, assets.DiverImgList, 13));
    }
    EXPECT_EQ(sub, "0101010");
    EXPECT_EQ(diver, "0120120");
}

TEST_F(SceneTest, SubmarineRestartsOnlyWhollyPastTheLeftEdge)
{
    for (const std::int32_t sceneHeight : {600, 575}) {
        Parametertype p = Settings(2);
        p.Message = sceneHeight == 600 ? "" : "m";
        Start(p);
        SeedRandomWith(0);
        Spritetype sub{-114, 50, 0.0, 4};
        // At speed 2 the submarine moves 8 to the left. It is 122 wide, so at -122 its right edge
        // is exactly 0 and it stays.
        scene.MoveDiverSub(sub, assets.SubImgList); // -122 is not past the edge
        EXPECT_EQ(sub.X, -122);
        EXPECT_EQ(sub.Y, 50);
        EXPECT_EQ(RandomState(), 0u);

        std::int32_t lowest = 10000;
        std::int32_t highest = -10000;
        // Enough restarts to meet both ends of the random range: 100 at the top, and 477 or 452 at
        // the bottom, depending on the scene height.
        for (int i = 0; i < 5000; ++i) {
            // Put back by hand each time, so that every single step is a restart and draws a new
            // depth.
            sub.X = -115;
            scene.MoveDiverSub(sub, assets.SubImgList); // -123: restart
            ASSERT_EQ(sub.X, 922);
            lowest = std::min(lowest, sub.Y);
            highest = std::max(highest, sub.Y);
        }
        EXPECT_EQ(lowest, 100);
        EXPECT_EQ(highest, sceneHeight - 123);
    }
}

TEST_F(SceneTest, DiverWrapsBothEdgesOnItsOwn)
{
    Start(Settings(2));
    // At speed 2 the diver goes 4 to the right and 8 down. Here both edges are passed in one step
    // and both coordinates restart, at minus its width of 126 and minus its height of 142.
    Spritetype diver{799, 597, 0.0, 5};
    scene.MoveDiverSub(diver, assets.DiverImgList); // x 803 > 800, y 605 > 600
    EXPECT_EQ(diver.X, -126);
    EXPECT_EQ(diver.Y, -142);
    diver = {796, 592, 0.0, 5};
    scene.MoveDiverSub(diver, assets.DiverImgList); // exactly 800 and 600 stay
    EXPECT_EQ(diver.X, 800);
    EXPECT_EQ(diver.Y, 600);
}

TEST_F(SceneTest, SwitchedOffSpritesTakeNoStepAndNoNumber)
{
    struct Case {
        bool submarine;
        bool diver;
    };
    for (const Case c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        Parametertype p = Settings(2);
        p.ShowSubmarine = c.submarine;
        p.ShowDiver = c.diver;
        Start(p);
        // Seeded after Start, so the state checked below tells about this one frame alone.
        SeedRandomWith(0);
        // The submarine is one step from its restart; nothing else restarts in this frame.
        Spritetype sub = scene.Sub();
        sub.X = -115;
        scene.PlaceSprite(SpriteId::Sub, sub);
        const Spritetype diver{300, 300, 0.0, 5};
        scene.PlaceSprite(SpriteId::Diver, diver);
        scene.DrawFrame();
        // A sprite that is switched off has to stay equal in all its fields, its frame number
        // included.
        EXPECT_EQ(scene.Sub() == sub, !c.submarine);
        EXPECT_EQ(scene.Diver() == diver, !c.diver);
        EXPECT_EQ(RandomState() != 0, c.submarine) << "only the submarine's restart draws";
        // The diver is drawn only when it takes part.
        const bool diverShows = scene.SceneBmp().At(scene.Diver().X + 63, scene.Diver().Y + 71) !=
                                kBackgroundColours[0];
        EXPECT_EQ(diverShows, c.diver);
    }
}

TEST_F(SceneTest, SpeedZeroStandsStillButAnimates)
{
    Start(Settings(0));
    // A copy of the whole scene, to compare positions with after the frames have been drawn.
    const FishScene before = scene;
    const auto sprites = {SpriteId::Fish1, SpriteId::Fish4, SpriteId::Fish10, SpriteId::Sub,
                          SpriteId::Diver};
    // The frame number is checked after a single frame, because a strip can have come round to its
    // first image again later: the submarine's two images would be back at the start after 50
    // steps.
    Frames(1);
    for (SpriteId id : sprites)
        EXPECT_NE(scene.Sprite(id).Frame, 0.0);
    Frames(49);
    for (SpriteId id : sprites) {
        EXPECT_EQ(scene.Sprite(id).X, before.Sprite(id).X);
        EXPECT_EQ(scene.Sprite(id).Y, before.Sprite(id).Y);
    }
    EXPECT_EQ(scene.BubbleY(), before.BubbleY());
    EXPECT_EQ(RandomState(), 0u);
    EXPECT_TRUE(host.sounds.empty());
}

TEST_F(SceneTest, BubbleRestartsOnceItIsStrictlyPastItsHeight)
{
    Start(Settings(2));
    struct Case {
        std::int32_t bubbleY;
        std::int32_t wantY;
        bool restarts;
    };
    // The bubble rises 8 a frame at speed 2 and is 178 high. From -170 it reaches -178 and stays;
    // from -171 it reaches -179 and restarts at 600 + 178 = 778.
    for (const Case c : {Case{-170, -178, false}, Case{-171, 778, true}, Case{-174, 778, true}}) {
        SeedRandomWith(0);
        host.sounds.clear();
        scene.PlaceBubble(321, c.bubbleY);
        // These would otherwise be near an edge or outside it. A restart of theirs would take a
        // random number before the bubble does and change the column expected below.
        for (SpriteId id : {SpriteId::Fish1, SpriteId::Fish2, SpriteId::Fish3, SpriteId::Sub}) {
            Spritetype s = scene.Sprite(id);
            s.X = id == SpriteId::Sub ? 500 : 300; // no fish restarts in this frame
            scene.PlaceSprite(id, s);
        }
        scene.DrawFrame();
        EXPECT_EQ(scene.BubbleY(), c.wantY) << c.bubbleY;
        EXPECT_EQ(host.sounds.size(), c.restarts ? 1u : 0u);
        // The new column from state 0: RandomBelow(650) = 0, so x = 100.
        EXPECT_EQ(scene.BubbleX(), c.restarts ? 100 : 321);
    }
}

TEST_F(SceneTest, BubbleSoundEveryPass)
{
    struct Case {
        std::uint8_t speed;
        bool sound;
        bool bubbles;
        std::vector<int> soundFrames;
    };
    // A pass goes from 778 to below -178, more than 956. At speed 2 that is 120 frames of 8, at
    // speed 10 it is 24 frames of 40, which gives 3 and 15 sounds in 360 frames.
    const Case cases[] = {
        {2, true, true, {120, 240, 360}},
        {2, true, false, {120, 240, 360}}, // hidden, the bubble still rises and sounds
        {2, false, true, {}},
        {10, true, true, {24, 48, 72, 96, 120, 144, 168, 192, 216, 240, 264, 288, 312, 336, 360}},
    };
    for (const Case& c : cases) {
        Parametertype p = Settings(c.speed);
        p.EnableSound = c.sound;
        p.ShowBubbles = c.bubbles;
        // The counts start at 0 again for each case, as soundFrames is reckoned from the frames
        // shown. The scene's pointer to the host stays good, since the object is assigned to and
        // not replaced.
        host = Recorder{};
        SeedRandomWith(0);
        Start(p);
        std::vector<std::int32_t> columns;
        bool drawn = false;
        for (int i = 1; i <= 360; ++i) {
            scene.DrawFrame();
            if (columns.empty() || columns.back() != scene.BubbleX())
                columns.push_back(scene.BubbleX());
            // At speed 2 this is the middle of the first pass, 60 steps of 8. At speed 10 two
            // passes of 24 are over and 12 steps of 40 are done, which is the same 480 upwards.
            if (i == 60) {
                // The bubble is at y 298 now, at either speed: its blue block shows when shown.
                EXPECT_EQ(scene.BubbleY(), 298);
                drawn = scene.SceneBmp().At(scene.BubbleX() + 20, scene.BubbleY() + 50) ==
                        kBubbleColour;
            }
        }
        EXPECT_EQ(host.soundFrames, c.soundFrames) << int(c.speed) << c.sound << c.bubbles;
        for (const std::string& name : host.sounds)
            EXPECT_EQ(name, "BUBBLES");
        for (std::int32_t x : columns) {
            // A column is 100 plus a random number below 650, so 749 is the greatest.
            EXPECT_GE(x, 100);
            EXPECT_LE(x, 749);
        }
        EXPECT_EQ(drawn, c.bubbles);
    }
}

TEST_F(SceneTest, BubbleColumnsDoNotDependOnWhatIsShown)
{
    std::vector<std::vector<std::int32_t>> runs;
    for (const bool shown : {true, false}) {
        Parametertype p = Settings(10);
        p.ShowBubbles = shown;
        // Sound and picture are switched in opposite ways, so the equal columns show that neither
        // of them takes a random number.
        p.EnableSound = !shown;
        SeedRandomWith(0);
        Start(p);
        std::vector<std::int32_t> xs;
        for (int i = 0; i < 300; ++i) {
            scene.DrawFrame();
            xs.push_back(scene.BubbleX());
        }
        runs.push_back(xs);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(SceneTest, TickerRestartsOnlyWhenStrictlyPastItsWidth)
{
    for (const std::int32_t width : {30, 0, 1000}) {
        Parametertype p = Settings();
        p.Message = "Hello & welcome";
        host = Recorder{};
        Start(p, 800, 600, std::nullopt, width);
        // The text starts at 800 and moves one pixel a frame until it is past its own width. For a
        // width of 30 it is at -30 in frame 830, which still counts as visible, and at -31 in
        // frame 831, which ends the pass.
        const int pass = 800 + width + 1;
        Frames(pass + 2);
        ASSERT_EQ(host.tickerXs.size(), std::size_t(pass + 2));
        EXPECT_EQ(host.tickerXs.front(), 799);
        EXPECT_EQ(host.tickerXs[std::size_t(pass - 2)], -width);     // written, not reset
        EXPECT_EQ(host.tickerXs[std::size_t(pass - 1)], -width - 1); // written, then reset
        EXPECT_EQ(host.tickerXs[std::size_t(pass)], 799);
        for (int i = 1; i < pass; ++i)
            ASSERT_EQ(host.tickerXs[std::size_t(i)], host.tickerXs[std::size_t(i - 1)] - 1);
    }

    // The same rule on the step itself.
    Parametertype p = Settings();
    p.Message = "m";
    Start(p, 800, 600, std::nullopt, 30);
    scene.PlaceTicker(-29);
    scene.ScrollMessage();
    EXPECT_EQ(scene.TickerX(), -30);
    // This step reaches -31 and resets at once, so the scene already says 800, although the host
    // was given the -31.
    scene.ScrollMessage();
    EXPECT_EQ(scene.TickerX(), 800);
}

TEST_F(SceneTest, NoMessageNoTicker)
{
    Start(Settings());
    Frames(10);
    EXPECT_TRUE(host.tickerXs.empty());
    EXPECT_EQ(scene.SceneHeight(), 600);
}

TEST_F(SceneTest, BackgroundChoice)
{
    struct Case {
        std::int32_t stored;
        int index; // 0 for a random choice
    };
    // Only the lowest byte of the stored number counts: 257 acts as 1 and gives picture 2, and the
    // smallest 32-bit number acts as 0 and gives picture 1. A byte of 3 or more, such as the 255
    // that -1 ends in, asks for a random picture.
    const Case cases[] = {{0, 1},
                          {1, 2},
                          {2, 3},
                          {256, 1},
                          {257, 2},
                          {258, 3},
                          {3, 0},
                          {4, 0},
                          {255, 0},
                          {-1, 0},
                          {-2147483647 - 1, 1}};
    for (const Case& c : cases) {
        // Any known state would do here: a fixed choice has to leave it untouched, a random one
        // has to change it.
        SeedRandomWith(7);
        Parametertype p = Settings();
        p.Background = c.stored;
        Start(p);
        if (c.index == 0) {
            EXPECT_NE(RandomState(), 7u) << c.stored;
            EXPECT_GE(scene.BgIndex(), 1);
            EXPECT_LE(scene.BgIndex(), 3);
        } else {
            EXPECT_EQ(RandomState(), 7u) << c.stored;
            EXPECT_EQ(scene.BgIndex(), c.index) << c.stored;
        }
        // The index counts pictures from 1 and the colours from 0, hence the 1 taken off.
        EXPECT_EQ(scene.BgPic().Graphic.At(400, 300), kBackgroundColours[scene.BgIndex() - 1])
            << c.stored;
    }
    // Over many starts a random choice gives all three.
    bool seen[4] = {};
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        // The factor spreads the fifty seeds far apart; the greatest stays far below the 32-bit
        // limit.
        SeedRandomWith(seed * 1000003u);
        Parametertype p = Settings();
        p.Background = 3;
        Start(p, 80, 60);
        // Indexes run from 1 to 3, so slot 0 stays unused.
        seen[scene.BgIndex()] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

TEST_F(SceneTest, CustomPicture)
{
    // Much smaller than the scene, so the picture has to be stretched to fill it.
    Bitmap picture(3, 2);
    picture.Fill(Rgb(200, 0, 0));
    struct Case {
        const char* what;
        std::string path;
        std::optional<Bitmap> loaded;
        std::int32_t stored;
        Pixel expected;
    };
    // The path decides whether a custom picture is wanted at all. With a path, a missing or empty
    // picture gives picture 1 and the stored choice is ignored; without one, the stored choice
    // holds and the given picture is ignored.
    const Case cases[] = {
        {"a loaded picture replaces the choice", "/pics/red.bmp", picture, 2, Rgb(200, 0, 0)},
        {"a failed load gives picture 1 whatever the choice", "/pics/missing.bmp", std::nullopt, 2,
         kBackgroundColours[0]},
        {"a failed random choice gives picture 1 too", "/pics/missing.bmp", std::nullopt, 3,
         kBackgroundColours[0]},
        {"an empty picture counts as failed", "/pics/empty.bmp", Bitmap{}, 1,
         kBackgroundColours[0]},
        {"no custom picture set: a given one is not used", "", picture, 1, kBackgroundColours[1]},
    };
    for (const Case& c : cases) {
        Parametertype p = Settings();
        p.Background = c.stored;
        p.CustomPicture = c.path;
        // The message brings the scene down to 575 lines, so the picture must be stretched to that
        // height and not to 600.
        p.Message = "strip";
        Start(p, 800, 600, c.loaded);
        EXPECT_EQ(scene.BgPic().Width(), 800) << c.what;
        EXPECT_EQ(scene.BgPic().Height(), 575) << c.what;
        EXPECT_EQ(scene.BgPic().Graphic.At(0, 0), c.expected) << c.what;
        // The opposite corner, the last pixel of 800 by 575, shows that the stretch covers the
        // whole scene.
        EXPECT_EQ(scene.BgPic().Graphic.At(799, 574), c.expected) << c.what;
    }
}

// Strips whose frames hide a pure-white pixel, or whose bottom-left pixel is opaque.
TEST_F(SceneTest, TheBottomLeftColourIsTheHole)
{
    const Pixel red = Rgb(220, 30, 30);
    const Pixel green = Rgb(30, 220, 30);
    struct Case {
        const char* what;
        bool bottomLeftOpaque;
        // Expected scene colours at: the white pixel, a masked pixel, a red pixel, the green pixel.
        Pixel atWhite, atMasked, atRed, atGreen;
    };
    const Pixel bg = kBackgroundColours[0];
    // Masked pixels turn white when the strip is made. With a masked bottom-left corner white is
    // therefore the key, and a real white pixel becomes a hole too. With a green corner, green is
    // the key and the masked area is drawn as white.
    const Case cases[] = {
        {"masked bottom-left: white is the key", false, bg, bg, red, green},
        {"opaque green bottom-left: green is the key, the masked area shows white", true, kWhite,
         kWhite, red, bg},
    };
    for (const Case& c : cases) {
        // One 8x6 frame: red, pure white at (2, 2), green at (4, 2), masked at (6, 1), and the
        // bottom-left pixel either masked or green.
        std::vector<std::uint8_t> rgba(8 * 6 * 4);
        auto set = [&](int x, int y, Pixel p, std::uint8_t alpha) {
            // Four bytes a pixel, rows from the top, so (0, 5) is the bottom-left corner of the
            // six rows. The Pixel holds red above green above blue.
            std::uint8_t* q = &rgba[std::size_t(y * 8 + x) * 4];
            q[0] = std::uint8_t(p >> 16);
            q[1] = std::uint8_t(p >> 8);
            q[2] = std::uint8_t(p);
            q[3] = alpha;
        };
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                set(x, y, red, 255);
        set(2, 2, kWhite, 255);
        set(4, 2, green, 255);
        set(6, 1, kBlack, 0);
        if (c.bottomLeftOpaque)
            set(0, 5, green, 255);
        else
            set(0, 5, kBlack, 0);
        const ImageStrip strip = ImageStrip::FromRgba(rgba, 8, 6, 8);

        // At speed 0 the sprite stays at (100, 100), so the image's pixel (2, 2) is found in the
        // scene at (102, 102).
        Start(Settings(0));
        scene.DrawBackground();
        Spritetype s{100, 100, 0.0, 0};
        scene.MoveFish(s, strip, 1);
        EXPECT_EQ(scene.SceneBmp().At(102, 102), c.atWhite) << c.what;
        EXPECT_EQ(scene.SceneBmp().At(106, 101), c.atMasked) << c.what;
        EXPECT_EQ(scene.SceneBmp().At(101, 101), c.atRed) << c.what;
        EXPECT_EQ(scene.SceneBmp().At(104, 102), c.atGreen) << c.what;
        // The submarine's step draws the same way.
        scene.DrawBackground();
        // The code 99 is neither the submarine's 4 nor the diver's 5; the image is still drawn, at
        // the place given.
        Spritetype sub{100, 100, 0.0, 99};
        scene.MoveDiverSub(sub, strip);
        EXPECT_EQ(scene.SceneBmp().At(102, 102), c.atWhite) << c.what;
        EXPECT_EQ(scene.SceneBmp().At(104, 102), c.atGreen) << c.what;
    }
}

TEST_F(SceneTest, AStripWithoutTheImageDrawsNothing)
{
    Start(Settings(2));
    scene.DrawBackground();
    const ImageStrip empty;
    Spritetype s{100, 100, 0.0, 0};
    // The step itself is still made; only the drawing falls away when there is no image.
    scene.MoveFish(s, empty, 1);
    EXPECT_EQ(s.X, 102); // W = 0 for the wrap tests
    // Compares the whole picture with the backdrop, so one stray pixel would fail the test.
    EXPECT_EQ(scene.SceneBmp(), scene.BgPic().Graphic);
}

}
}
