#!/usr/bin/python3
"""Validates content files against the schema that `nightward --schema` generates from the bind
tables, checks that the schema refuses the mistakes an author makes (a misspelt field, an unknown
class, a malformed or unknown call) and that the copy in docs/ is the generated one. Runs with
Debian's python3-jsonschema (/usr/bin/python3).

usage: check_schema.py NIGHTWARD_EXE COMMITTED_SCHEMA CONTENT_DIR..."""
import collections
import copy
import json
import pathlib
import subprocess
import sys

import jsonschema

# Files the scene loader does not read: the ad settings file has its own reader.
NOT_SCENE_DATA = {"ads.json"}


class CachingValidator:
    """Validates documents as the schema does, each distinct component once: the levels repeat the
    same components many times over, and a component's check (one case per class) is most of the
    work. A component's validity depends on nothing outside it, so the document is checked with
    components taken as any object, and each component alone against the component definition."""

    def __init__(self, schema):
        skeleton = copy.deepcopy(schema)
        skeleton["$defs"]["component"] = {"type": "object"}
        self.skeleton = jsonschema.Draft202012Validator(skeleton)
        self.component = jsonschema.Draft202012Validator(
            {"$schema": schema.get("$schema"), "$defs": schema["$defs"], "$ref": "#/$defs/component"})
        self.seen = {}

    def iter_errors(self, doc):
        errors = list(self.skeleton.iter_errors(doc))
        if errors:
            yield from errors
            return
        for path, component in components_of(doc, ()):
            key = json.dumps(component, sort_keys=True)
            if key not in self.seen:
                self.seen[key] = list(self.component.iter_errors(component))
            for error in self.seen[key]:
                error = copy.copy(error)
                error.path = collections.deque(path + tuple(error.path))
                error.relative_path = error.path
                yield error


def components_of(node, path):
    """The components of every scene object in a document, with their paths."""
    if isinstance(node, dict):
        comps = node.get("components")
        if "name" in node and isinstance(comps, list):
            for i, c in enumerate(comps):
                yield path + ("components", i), c
        for k, v in node.items():
            if k != "components":
                yield from components_of(v, path + (k,))
    elif isinstance(node, list):
        for i, v in enumerate(node):
            yield from components_of(v, path + (i,))


def main():
    if len(sys.argv) < 4:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    exe, committed, dirs = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3:]
    schema = json.loads(subprocess.run([exe, "--schema"], check=True, capture_output=True, text=True).stdout)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = CachingValidator(schema)

    passed = failed = 0
    if json.loads(committed.read_text()) != schema:
        failed += 1
        print(f"FAIL {committed} is not the schema the bind tables give; regenerate it with\n"
              f"    cmake --build --preset default --target scene-schema")
    else:
        passed += 1

    def check(name, doc, want_valid):
        nonlocal passed, failed
        errors = list(validator.iter_errors(doc))
        if bool(errors) != (not want_valid):
            failed += 1
            if want_valid:
                best = jsonschema.exceptions.best_match(errors)
                print(f"FAIL {name}: {best.message} at /{'/'.join(map(str, best.absolute_path))}")
            else:
                print(f"FAIL {name}: the schema accepts it")
        else:
            passed += 1

    for d in dirs:
        root = pathlib.Path(d)
        for path in sorted(root.rglob("*.json")):
            rel = path.relative_to(root).as_posix()
            if rel in NOT_SCENE_DATA:
                continue
            doc = json.loads(path.read_text())
            check(rel, doc, True)

    # Mistakes, each made on a small valid scene.
    good = {"objects": [
        {"id": "c", "name": "Clicker", "components": [{"class": "Counter", "fields": {"count": 1}}]},
        {"name": "Bell", "components": [{"class": "Button", "fields": {
            "onClick": [{"target": {"ref": "c"}, "call": "Counter.Add", "arg": 2}]}}]},
    ]}
    check("the small scene", good, True)

    def mutated(change):
        doc = copy.deepcopy(good)
        change(doc)
        return doc

    bell = lambda d: d["objects"][1]["components"][0]["fields"]["onClick"][0]
    mistakes = {
        "a misspelt field": lambda d: d["objects"][0]["components"][0]["fields"].update({"cuont": 1}),
        "a field of the wrong type": lambda d: d["objects"][0]["components"][0]["fields"].update({"count": "one"}),
        "an unknown class": lambda d: d["objects"][0]["components"][0].update({"class": "Countre"}),
        "a call without a dot": lambda d: bell(d).update({"call": "CounterAdd"}),
        "a call to an unknown operation": lambda d: bell(d).update({"call": "Counter.Jump"}),
        "a call with an unknown key": lambda d: bell(d).update({"args": [1]}),
        "a call without a target": lambda d: bell(d).pop("target"),
        "a template flag that is not a bool": lambda d: d.update({"template": 1}),
        "an object key that is not known": lambda d: d["objects"][0].update({"colour": "red"}),
    }
    for name, change in mistakes.items():
        check(name, mutated(change), False)

    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
