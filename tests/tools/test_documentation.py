#!/usr/bin/env python3
"""The program's help and version, and the README's examples."""

import os
import re
import shutil
import subprocess

from gnssant_case import ARGS, GnssantCase, main


class Help(GnssantCase):
    COMMANDS = ["groups", "list", "show", "height", "offset", "pcv", "plot", "check", "info", "create-group",
                "delete-group", "create-antenna", "delete-antenna", "set", "add", "remove",
                "create-method", "set-method", "delete-method", "import", "rinex", "init", "diff"]

    def test_program_help_names_every_command(self):
        run = self.run_plain("--help")
        self.assertEqual(run.rc, 0)
        for command in self.COMMANDS:
            self.assertRegex(run.out, r"(?m)^  %s " % re.escape(command))
        self.assertEqual(self.run_plain().rc, 2)

    def test_every_command_has_its_usage(self):
        for command in self.COMMANDS:
            with self.subTest(command=command):
                run = self.run_plain(command, "--help")
                self.assertEqual(run.rc, 0)
                self.assertTrue(run.out.startswith("Usage: gnssant %s" % command), run.out)
                self.assertIn("--db FOLDER", run.out)

    def test_version(self):
        run = self.run_plain("--version")
        self.assertEqual(run.rc, 0)
        self.assertRegex(run.out, r"^gnssant \d+\.\d+\.\d+\n$")


class ReadmeExamples(GnssantCase):
    """The README's examples print what the README shows."""

    def examples(self):
        with open(os.path.join(ARGS.examples, os.pardir, "README.md")) as f:
            text = f.read()
        section = text.split("### Examples (on the bundled example database)")[1].split("\n## ")[0]
        examples, command = [], None
        for line in section.split("\n"):
            if line.startswith("    $ "):
                command = line[len("    $ "):]
                examples.append((command, []))
            elif command is not None and (line.startswith("    ") or not line):
                examples[-1][1].append(line[4:])
            else:
                command = None
        return [(c, "\n".join(out).strip("\n").split("\n")) for c, out in examples]

    def test_examples_print_what_the_readme_shows(self):
        work = os.path.join(self.tmp, "work")
        shutil.copytree(ARGS.examples, os.path.join(work, "examples"))
        env = dict(self.env, PATH=os.path.dirname(ARGS.gnssant) + os.pathsep + self.env.get("PATH", ""))
        examples = self.examples()
        self.assertGreaterEqual(len(examples), 5)
        for command, shown in examples:
            with self.subTest(command=command):
                completed = subprocess.run(command, shell=True, cwd=work, env=env, capture_output=True,
                                           text=True, timeout=120)
                printed = [line for line in (completed.stdout + completed.stderr).rstrip("\n").split("\n")
                           if "using the bundled example database" not in line]
                if "..." in shown:        # an elided middle: the first and the last lines
                    cut = shown.index("...")
                    head, tail = shown[:cut], shown[cut + 1:]
                    self.assertEqual(printed[:len(head)], head)
                    self.assertEqual(printed[len(printed) - len(tail):], tail)
                else:
                    self.assertEqual(printed, shown)


if __name__ == "__main__":
    main()
