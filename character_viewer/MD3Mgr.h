#pragma once
// MD3Mgr: Rigora's characters, the current one, the model loaded for it with its tag names
// and the tag that takes a weapon; it also reads and writes the character list files.
#include "TQLIB/List"
#include "TQLIB/foundation/TQSTR.h"
#include "TQLIB/foundation/TQVEC.h"
#include "character_viewer/MD3Model.h"
#include "character_viewer/MDHead.h"

#include <cstdint>
#include <string>
#include <vector>

class tqCamera;

class MD3Mgr {
public:
    // Results of LoadCurrent, kept in `status`.
    enum : int8_t {
        kLoaded = 0,
        kNoCurrent = -1,
        kFileNotFound = -2,
        kReadFailed = -3, // the file opened but is no MD3 model: no model is left loaded
    };
    // WriteFailed: the list file was not written (nor its side file); SideFileFailed: the
    // list was written, its side file was not.
    enum class SaveResult { Saved, NothingToSave, NameRefused, WriteFailed, SideFileFailed };
    enum class AttachResult { Attached, NoTag, FileNotFound, ReadFailed };

    tq::List<MDHead*> heads; // owned
    MDHead* current = nullptr;
    MD3Model* model = nullptr; // owned, with the models attached at its tags
    tq::List<char*> tagNames;  // the names of model's tags in frame 0, pointing into model
    int32_t currentTag = 0;
    // Bare file names of the weapon model and skin last set on `model`; they go with it.
    TQSTR weaponModel;
    TQSTR weaponSkin;
    TQVEC3 center{0.0f, 0.0f, 0.0f};
    int8_t status = kLoaded;

    // Where skins come from (the program's texture manager unless a test records them), and
    // the camera that a loaded model's centre is shown to (none: no camera is moved).
    int (*loadTexture)(const char* name);
    tqCamera* camera;

    explicit MD3Mgr(tqCamera* camera = nullptr);
    ~MD3Mgr();
    MD3Mgr(const MD3Mgr&) = delete;
    MD3Mgr& operator=(const MD3Mgr&) = delete;

    void Clear();
    void AddHead();
    MDHead* Select(int i);
    int8_t LoadCurrent();
    void Animate(float dt);
    void DeleteCurrent();
    MD3Mesh* AttachedSurface() const;
    MD3Model* AttachedModel() const;
    // The current tag's name; "" when there are no tag names.
    const char* CurrentTagName() const;
    // Moves the weapon tag to the next tag name, back to 0 after the last (0 without tags).
    void NextTag();

    // Reads the weapon model's file through the search path and hangs it at the current
    // tag. Only an attached model's name goes into weaponModel: without tag names or file
    // nothing changes, and a file that does not read leaves the weapon there hanging.
    AttachResult AttachWeapon(const char* bareName);
    // Gives the texture to the attached model's first surface name, and keeps the name.
    void SetWeaponSkin(const char* bareName, int texture);

    // Character list files: the list and its side file (SideFileName).
    void Load(const char* path);
    // Writes the list, then its side file. After WriteFailed or SideFileFailed errno holds the
    // reason the failed write gave: that write is the last call Save makes, and only the
    // release of its texts' memory follows it, which leaves errno alone.
    SaveResult Save(const char* path);
    bool SaveIds(const char* path);
    // Sets the segment ids of the first character of the line's id (without regard to letter
    // case) whose flag in `given`, one per character, is not yet set, and sets that flag: the
    // n-th line of an id goes to the n-th character of that id. A line for no such character
    // is ignored.
    void ApplyIdLine(char* line, std::vector<bool>& given);

private:
    // Deletes the model with the weapons hanging at it, its tag names and the weapons' names.
    void DropModel();
};

// The side file's name for a list file. The file name is the part after the last '/' or '\'.
// When it is longer than three characters, its last three are replaced by "NID"
// ("list.txt" -> "list.NID"); otherwise "NID" is appended ("sub/ab" -> "sub/abNID").
// "" when the path has no file name (empty, or ending in a separator).
std::string SideFileName(const char* path);
// A list name that its own side file would overwrite, names being matched without regard to
// case: a file name longer than three characters ending in "NID" in any letter case, or no
// file name at all.
bool IsRefusedListName(const char* path);
