#!/usr/bin/python3
"""The JVM test runs the game against recording stand-ins of the activity and its audio class;
this holds the app's real classes to them: every static method of a stand-in (the ones the
game calls by name and JNI descriptor) must be a static method of the real class with the
same descriptor.

    host_methods_test.py JAVAP STAND_IN_JAR APP_JAR CLASS...
"""

import re
import subprocess
import sys

# The stand-ins' own read-out for the test, not a call of the game.
TEST_ONLY = {"drain"}


def static_methods(javap, jar, name):
    listing = subprocess.run([javap, "-s", "-p", "-cp", jar, name], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True)
    if listing.returncode != 0:
        raise SystemExit("javap cannot read %s from %s:\n%s" % (name, jar, listing.stdout))
    methods = set()
    lines = listing.stdout.splitlines()
    for declaration, descriptor in zip(lines, lines[1:]):
        method = re.search(r"\bstatic\b.*?(\w+)\(", declaration)
        found = re.match(r"\s*descriptor: (\(.*)", descriptor)
        if method and found:
            methods.add((method.group(1), found.group(1)))
    return methods


def main(javap, stand_in_jar, app_jar, *classes):
    problems = []
    for name in classes:
        real = static_methods(javap, app_jar, name)
        for method, descriptor in sorted(static_methods(javap, stand_in_jar, name)):
            if method not in TEST_ONLY and (method, descriptor) not in real:
                problems.append("%s has no static %s%s" % (name, method, descriptor))
    if problems:
        raise SystemExit("\n".join(problems))
    print("%d classes match their stand-ins" % len(classes))


if __name__ == "__main__":
    if len(sys.argv) < 5:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
