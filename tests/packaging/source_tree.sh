# For the build tests: copy_source_tree FROM TO copies the sources of the tree FROM into the new
# folder TO, without its git data and without what a build or an editor left (the folders and
# files .gitignore names), so that TO is a tree of the same sources that is no git checkout.
copy_source_tree() {
  mkdir -p "$2" &&
    tar -C "$1" --exclude=./.git --exclude=./build --exclude=./out --exclude=./.cache \
      --exclude=./compile_commands.json -cf - . | tar -C "$2" -xf -
}
