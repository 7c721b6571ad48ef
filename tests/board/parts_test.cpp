// The board's small parts: the dictionary object, the current word display and the
// screen anchor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "board/CurrentWordShower.h"
#include "board/WordDB.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "presentation/Farsi.h"
#include "presentation/ScreenPos.h"
#include "scenes/GameLook.h"

using harfriz::WordDB;

// The world starts without such an object: the first instance() call makes it and marks it as kept
// across loads, and the second returns the same pointer.
TEST(WordDB, OneDictionaryObjectKeptAcrossLoadsWithTheShippedWordList) {
    engine::Harness h;
    WordDB* db = WordDB::instance();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->sceneObject().name(), "WordDB");
    EXPECT_TRUE(db->sceneObject().keptAcrossLoads());
    EXPECT_EQ(WordDB::instance(), db);
    EXPECT_GT(db->dic().Size(), 1000u);
    EXPECT_TRUE(WordDB::IsExist("\u0622\u0628"));    // آب
    EXPECT_FALSE(WordDB::IsExist("\u0622\u0628 "));  // exact: no trimming on lookup
    EXPECT_FALSE(WordDB::IsExist("\u0622\u0628\u0628\u0628"));
}

TEST(WordDB, ASceneObjectNamedWordDBIsUsedAsItIs) {
    engine::Harness h;
    engine::SceneObject* o = h.world().Create("WordDB");
    auto* mine = o->AddComponent<WordDB>();  // no words file of this name: an empty dictionary
    mine->dbWorlds = "no-such-list.txt";
    // An object that already bears the name is found instead of a second one being made, and its
    // keep-across-loads setting is left alone.
    EXPECT_EQ(WordDB::instance(), mine);
    EXPECT_FALSE(o->keptAcrossLoads());
}

// The word list is read on a thread while the level starts; what a bad one has always logged
// is still logged, on the engine's thread, once the read is over.
TEST(WordDB, AMissingOrUnreadableWordListIsReportedAndJudgesNothing) {
    // The process id keeps test processes running at the same time out of each other's folders.
    const auto dir =
        std::filesystem::temp_directory_path() / ("harfriz-worddb-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "folder");
    const struct Case {
        std::string list;
        const char* readProblem;  // the reader's line, if any
    } cases[] = {{"no-such-list.txt", nullptr}, {(dir / "folder").string(), "is a folder, not a file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        engine::Harness h;
        // A new capture for each case, so the error count below starts from zero.
        engine::LogCapture log;
        engine::SceneObject* o = h.world().Create("WordDB");
        // The object stays inactive until the list's name is set, so the component does not come
        // to life with its default list.
        o->SetActive(false);
        auto* db = o->AddComponent<WordDB>();
        db->dbWorlds = c.list;
        o->SetActive(true);
        // The lookup comes before the log checks because the read runs on a thread and its errors
        // are logged only once it is over.
        EXPECT_FALSE(WordDB::IsExist("\u0622\u0628"));
        EXPECT_EQ(db->dic().Size(), 0u);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "WordDB: cannot read the word list \"" + c.list +
                                                              "\"; every non-target word is wrong"));
        if (c.readProblem) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.readProblem));
        }
        // The folder gives two errors, the reader's and WordDB's own; the missing file gives only
        // WordDB's.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.readProblem ? 2 : 1);
    }
    std::filesystem::remove_all(dir);
}

TEST(CurrentWordShower, TheBackingFitsTheShapedWord) {
    engine::Harness h;
    engine::SceneObject* o = harfriz::look::CurrentWordPrefab()->Instantiate(nullptr);
    auto* shower = o->GetComponent<harfriz::CurrentWordShower>();
    // Taken before any text is set, to show later that only the width follows the word.
    const float height = shower->bg->size.y;
    const std::string word = "\u0633\u0644\u0627\u0645";  // سلام
    shower->SetText(word);
    EXPECT_EQ(shower->text->text, harfriz::Farsi::ToFarsi(word));
    EXPECT_EQ(shower->shadow->text, shower->text->text);
    // The backing is the measured text plus 0.5 in total, and the check after it rules out a text
    // measured as zero wide.
    EXPECT_FLOAT_EQ(shower->bg->size.x, shower->text->bounds().size.x + 0.5f);
    EXPECT_GT(shower->bg->size.x, 0.5f);
    EXPECT_EQ(shower->bg->size.y, height);
    shower->SetText("");
    // An empty word hides the backing altogether: its width is 0, not the 0.5 of padding.
    EXPECT_EQ(shower->bg->size.x, 0);
}

TEST(ScreenPos, AnchorsToTheUiCameraViewOnTheEnabledAxes) {
    engine::Harness h;
    engine::SceneObject* camObj = h.world().Create("UI Camera");
    camObj->SetTag("UICamera");
    camObj->transform().SetPosition({0, 0, -10});
    camObj->AddComponent<engine::Camera>()->orthographicSize = 5;
    engine::SceneObject* o = h.world().Create("pinned");
    o->transform().SetPosition({1.5f, 2, 3});
    auto* pin = o->AddComponent<harfriz::ScreenPos>();
    // Half way across the view would be x = 0, so the 1.5 that remains at the end shows that the
    // disabled axis is ignored.
    pin->x = 0.5f;
    pin->y = 1;
    pin->xEnabled = false;
    h.Step();  // it places itself when it starts
    // The orthographic size is half the view's height, so y = 1 is the top edge: 0 + 5 = 5. The
    // object's depth of 3 is kept and does not become the camera's -10.
    EXPECT_EQ(o->transform().position(), (engine::Vector3{1.5f, 5, 3}));
}
