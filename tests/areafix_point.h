#pragma once

// A point for the areafix request's tests, in a temporary directory that is drive C: too.

#include <string>
#include <utility>
#include <vector>

#include "common/date_time.h"
#include "common/update_file.h"
#include "main/startup.h"
#include "support/in_process.h"
#include "support/squish_base_writer.h"
#include "support/vor_cfg.h"

namespace orfzelk::testing {

inline constexpr const char* kPassword = "s3cret";

inline std::string squishCfgWith(const std::string& netArea) {
    return dos(
        "; point 2:240/5853.7\n"
        "Address 2:240/5853.7@fidonet\n" +
        netArea +
        "EchoArea FIDO.TEST  C:\\FIDO\\Msg\\FIDOTEST  -$m200  2:240/5853\n"
        "EchoArea LOCAL      C:\\FIDO\\Msg\\LOCAL     -$m50\n");
}

// A point in a temporary directory (drive C: is the directory) with an areafix password, its
// netmail area `netArea` (a NetArea line), and the files that the tools need.
struct RequestPoint : InProcess {
    explicit RequestPoint(const std::string& netArea, std::string keys = {})
        : InProcess(std::move(keys)) {
        dir.write("Vor.Cfg", vorCfg());
        dir.write("squish.cfg", squishCfgWith(netArea));
        dir.write("msged.cfg", dos("Squish Echo FIDO.TEST C:\\FIDO\\Msg\\FIDOTEST FIDO.TEST\n"));
        dir.write("mail.bat", dos(":sqp\nSQPack C:\\FIDO\\Msg\\FIDOTEST\n:dos\n"));
        dir.write("orfzelk.cfg", dos(std::string("AreafixPassword ") + kPassword +
                                     "\nAreafixName Areafix Robot\nSysopName Ann Other\n"));
        dir.setMode("orfzelk.cfg", 0600);
        dir.makeDirectory("FIDO");
    }
    int run(const std::vector<std::string>& arguments) {
        return runOrfzelk(arguments, console, files, localDateTime,
                          [this] { return makeHostUpdateFiles(dir.path(), drivesAtDir()); });
    }
    bool removed() const { return dir.read("squish.cfg").find("FIDO.TEST") == std::string::npos; }
};

inline void putEmptyBase(const TempDir& dir) {
    dir.write("FIDO/NETMAIL.SQD", makeSquishBase({}).bytes);
    dir.write("FIDO/NETMAIL.SQI", "");
}

}  // namespace orfzelk::testing
