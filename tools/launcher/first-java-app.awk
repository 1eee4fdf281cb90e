# The AppID of the first Java application (AppType 1) of a registry file: awk -f THIS FILE.
function value(line) { sub(/^[^=]*=[ \t]*/, "", line); sub(/[ \t\r]*$/, "", line); return line }
function report() { if (java && id != "" && !found) { print id; found = 1 } }
/^\[/ { report(); java = 0; id = ""; next }
/^[ \t]*AppID[ \t]*=/ { id = value($0) }
/^[ \t]*AppType[ \t]*=/ { java = value($0) == "1" }
END { report() }
