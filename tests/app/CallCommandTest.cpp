// The play script's call command: one, several and object arguments, overloads picked by what the
// words fit, and a clear refusal (a bad line) for anything that fits no overload.
#include <sstream>

#include "app/PlayScript.h"
#include "engine/render/Camera.h"
#include "support/GameWorld.h"

namespace {

// Test component whose methods overwrite `last` with their own name and the arguments they
// received, so one string shows both which overload ran and how the words were converted.
class Recorder : public ws::Component {
public:
    std::string last;
    void Plain() { last = "plain"; }
    void One(int v) { last = "one " + std::to_string(v); }
    void Mix(int a, float b, bool c, std::string d) {
        last = "mix " + std::to_string(a) + " " + std::to_string(b) + " " + (c ? "true" : "false") + " " + d;
    }
    void At(ws::SceneObject* o, int n) { last = "at " + (o ? o->path() : std::string("null")) + " " + std::to_string(n); }
    void Look(ws::Camera* cam) { last = "look " + (cam ? cam->object().name() : std::string("null")); }
    void Pick(int v) { last = "pick int " + std::to_string(v); }
    void Pick(std::string v) { last = "pick text " + v; }
    static void reflect(ws::TypeBuilder<Recorder>& t) {
        // Pick is registered twice under one name, which gives the command two overloads to choose
        // from. The casts are needed because &Recorder::Pick alone is ambiguous.
        t.method("Plain", &Recorder::Plain)
            .method("One", &Recorder::One)
            .method("Mix", &Recorder::Mix)
            .method("At", &Recorder::At)
            .method("Look", &Recorder::Look)
            .method("Pick", static_cast<void (Recorder::*)(int)>(&Recorder::Pick))
            .method("Pick", static_cast<void (Recorder::*)(std::string)>(&Recorder::Pick));
    }
};

class CallCommandTest : public wstest::GameWorld {
protected:
    // Builds the names the cases refer to: Box carries the recorder, Eye sits below Rig so that it
    // can be reached by path, and the two Twins make one name ambiguous.
    void SetUp() override {
        GameWorld::SetUp();
        engine->types().add<Recorder>("Recorder");
        engine->newScene("Calls");
        recorder = engine->createObject("Box")->addComponent<Recorder>();
        ws::SceneObject* rig = engine->createObject("Rig");
        engine->createObject("Eye", rig)->addComponent<ws::Camera>();
        engine->createObject("Twin");
        engine->createObject("Twin");
        engine->frame();
    }
    // Runs one line in a new PlayScript and returns its status; the text the script prints is
    // dropped.
    int run(const std::string& line) {
        std::ostringstream out;
        wildscope::PlayScript script(*engine, out);
        return script.run(line, "call");
    }
    Recorder* recorder = nullptr;
};

TEST_F(CallCommandTest, ArgumentsReachTheMethodThatFitsThem) {
    struct Case {
        const char* line;
        int status;
        const char* last;  ///< what the recorder heard ("" when nothing was called)
    };
    // Status 0 means the call was made and 2 that the line was refused. In the Mix case 2.5 comes
    // back as 2.500000 because std::to_string prints a float with six decimals.
    const Case cases[] = {
        {"call Box Recorder Plain", 0, "plain"},
        {"call Box Recorder Plain 5", 0, "plain"},  // a spare argument, as buttons pass one
        {"call Box Recorder One 7", 0, "one 7"},
        {"call Box Recorder Mix 3 2.5 true \"two words\"", 0, "mix 3 2.500000 true two words"},
        {"call Box Recorder At Rig/Eye 4", 0, "at Rig/Eye 4"},
        {"call Box Recorder At Rig 1", 0, "at Rig 1"},
        {"call Box Recorder At null 2", 0, "at null 2"},
        {"call Box Recorder Look Eye", 0, "look Eye"},  // the object stands for its camera
        {"call Box Recorder Pick 9", 0, "pick int 9"},
        {"call Box Recorder Pick deer", 0, "pick text deer"},
        {"call Box Recorder One", 2, ""},
        {"call Box Recorder Mix 3 2.5 true", 2, ""},
        {"call Box Recorder Mix x 2.5 true y", 2, ""},
        {"call Box Recorder At Nowhere 1", 2, ""},
        {"call Box Recorder At Twin 1", 2, ""},  // two objects carry that name
        {"call Box Recorder Look Rig", 2, ""},   // no camera on it
        {"call Box Recorder Missing", 2, ""},
    };
    for (const Case& c : cases) {
        // Without this a refused line would still show the text of the call before it, and the
        // comparison with "" would fail.
        recorder->last.clear();
        EXPECT_EQ(run(c.line), c.status) << c.line;
        EXPECT_EQ(recorder->last, c.last) << c.line;
    }
}

}  // namespace
