// Shows the question scene until the key player ends the program: run with HANDSET_SHOTS and
// an empty HANDSET_KEYS, it leaves the screenshots of the scene and quits.
#include "questionscene.h"

#include "application/zapplication.h"

int main(int argc, char **argv)
{
    ZApplication app(argc, argv);
    QuestionScene scene;
    scene.show();
    return app.exec();
}
